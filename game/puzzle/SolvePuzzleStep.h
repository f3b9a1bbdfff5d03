#pragma once
// The automation step "solvePuzzle": solves the puzzle on screen through the real pointer, closed loop, the
// way a patient player would. Each frame it reads the root's Euler angles and the mess, and drags:
//   - level the picture (Y to 0 by horizontal drags, which change Y alone, then X by vertical ones);
//   - while mess is left, stand the picture edge-on (Y 90), where vertical drags turn only its roll (Z),
//     and keep turning until the mess is paid off; then bring Z just past a solving angle;
//   - turn it back face-on (Y 0) and hold still until the solution test sees it.
// Script keys: "timeout" (seconds of game time, default 90). Fails with a clear message on time-out or when
// there is no camera to aim with.
#include "engine/automation/AutomationRunner.h"

namespace Vantora {

class SolvePuzzleStep {
 public:
  static constexpr const char* kName = "solvePuzzle";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace Vantora
