#pragma once
// The stage every puzzle plays on: the orthographic puzzle camera with the gradient backdrop, and the scene's
// sound manager. Only under an orthographic projection do pieces pushed along the view axis line up exactly
// when seen straight on.
namespace engine {
class World;
}

namespace vantora_app {

inline constexpr float kPuzzleOrthographicSize = 8.5f;

void BuildPuzzleStage(engine::World& world);

}  // namespace vantora_app
