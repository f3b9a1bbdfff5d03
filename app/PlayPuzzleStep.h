#pragma once
// The automation step "playPuzzle" {"pack": "pack_4", "puzzle": "butterfly"}: the main scene's player switches
// to that puzzle, as the gallery's tap will once it exists. Fails when the scene has no player or the puzzle
// cannot be made (not in the catalogue, or its pack not registered).
#include "engine/automation/AutomationRunner.h"

namespace vantora_app {

class PlayPuzzleStep {
 public:
  static constexpr const char* kName = "playPuzzle";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace vantora_app
