#pragma once
// `vantora --tutorial-preview`: the game starts as usual, but its main scene runs only the tutorial screen
// over the packaged "pack_0" (the scene's own puzzle player or controller is left out), for looking at the screen and
// for scripted screenshots (content/scripts/tutorial_preview.json). The screen's end is logged.
#include "app/AppContext.h"

namespace engine {
class World;
}

namespace vantora_app {

// Registers the main scene anew (after BuildStartupScene): the scene file, then the tutorial screen under the
// interface's safe area. Logs "tutorial-preview: ready" once the screen is placed.
void RegisterTutorialPreviewScene(engine::World& world, const AppContext& context);

}  // namespace vantora_app
