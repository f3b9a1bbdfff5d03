#pragma once
#include "app/AppContext.h"

namespace engine {
class World;
}

namespace vantora_app {

// Builds the start-up scene (Game with the configuration, asset and locale managers; Game's start-up routine
// begins on the next frame) and registers the main scene from its data file.
void BuildStartupScene(engine::World& world, AppContext& context);
// Every component type the game's data files may name.
void RegisterAppComponents();

}  // namespace vantora_app
