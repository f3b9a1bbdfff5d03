#pragma once
// Builds the start-up scene: the services installed on the world, the configuration manager with its
// catalogue, and Game, whose start-up routine begins on the next frame. Later modules add their managers to
// the scene and fill Game::Hooks before the first Step.
#include <memory>

#include "engine/core/World.h"
#include "game/content/PuzzlePacksSO.h"
#include "game/core/Game.h"
#include "game/platform/GameContext.h"

namespace Vantora {

struct StartupOptions {
  GameContext::Services services;
  // Null: read the packaged resource CATALOGUE_RESOURCE (the JSON form of PuzzlePacksSO); none there, an empty
  // catalogue with a warning.
  std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzlePacksSO> catalogue;
};

inline constexpr const char* CATALOGUE_RESOURCE = "PuzzlePacksSO";

// The catalogue from the packaged resources, or null (logged) when it is missing or unreadable.
std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzlePacksSO> LoadPackagedCatalogue(
    const engine::PackagedResources& resources);

Game& BuildStartupScene(engine::World& world, StartupOptions options);

}  // namespace Vantora
