#pragma once
#include "app/AppContext.h"

namespace engine {
class World;
}

namespace vantora_app {

// Builds what the world shows first. The game's start-up goes here; until it exists this makes a main camera
// with the gradient backdrop and a small demo scene: a fan of coloured triangles that turns when dragged.
void BuildStartupScene(engine::World& world, AppContext& context);

}  // namespace vantora_app
