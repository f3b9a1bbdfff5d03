#pragma once
// The automation step "playPuzzle" {"pack": "pack_4", "puzzle": "butterfly"}: the main scene enters that puzzle
// as the gallery's play button does. Fails when there is no main scene, the tutorial still runs, or the
// catalogue has no such puzzle; a puzzle that cannot be made sends the player back to the gallery.
#include "engine/automation/AutomationRunner.h"

namespace vantora_app {

class PlayPuzzleStep {
 public:
  static constexpr const char* kName = "playPuzzle";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace vantora_app
