#pragma once
// The tutorial's screens, numbered 3, 4 and 5: which tutorial puzzle each shows, its hint text's id, where
// its drag pointer stands, and which one ends the tutorial. The tutorial screen's widgets follow these.
#include <optional>
#include <string>

#include "engine/math/MathTypes.h"

namespace Vantora {

struct TutorialScreens {
  static constexpr int FIRST_SCREEN = 3;
  static constexpr int LAST_SCREEN = 5;

  struct PlumePlacement {
    engine::Vec3 localPosition;
    float worldRotationZ = 0.f;  // degrees about z
  };

  // Screen n shows puzzle n - 3 of "pack_0" (also the level index reported for its solve).
  static int TutorPuzzleIndex(int screen) { return screen - FIRST_SCREEN; }
  static std::string HintKey(int screen) { return "SID_TUTOR_HINT_" + std::to_string(screen); }
  static bool IsLastScreen(int screen) { return screen == LAST_SCREEN; }
  // Placement of the drag pointer for the value of the screen counter when it is shown; nullopt keeps the
  // template's placement. The counter moves on after the pointer is shown, so the first screen keeps the
  // template's, the second gets the placement of 4 and the third that of 5.
  static std::optional<PlumePlacement> PlumeFor(int screenIdx);
};

}  // namespace Vantora
