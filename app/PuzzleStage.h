#pragma once
// The stage every puzzle plays on: the orthographic puzzle camera with the gradient backdrop in the settings'
// colours, and the scene's sound manager. Only under an orthographic projection do pieces pushed along the
// view axis line up exactly when seen straight on.
#include <optional>
#include <string>

#include "engine/math/MathTypes.h"

namespace engine {
class World;
}
namespace Vantora {
class ConfigManager;
}

namespace vantora_app {

// Half the view height: a portrait screen is then 9.6 world units wide, so with the default drag settings
// (12 degrees per unit) a drag across it turns the puzzle by about 115 degrees, and a picture at the
// configured scale of 8 fills most of the width.
inline constexpr float kPuzzleOrthographicSize = 8.5f;

// `config` may be null (or without settings): the default colours are used.
void BuildPuzzleStage(engine::World& world, const Vantora::ConfigManager* config);

// What the start-up scene shows until the main scene replaces it: the backdrop in the default colours under an
// untagged camera, so the first frame is the game's backdrop rather than a black clear.
void BuildStartupCover(engine::World& world);

// "#RRGGBB" or "#RRGGBBAA".
std::optional<engine::Color> ParseHexColour(const std::string& text);

}  // namespace vantora_app
