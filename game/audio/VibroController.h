#pragma once
// The haptic tick: one light impact at most every CooldownSec seconds of game time, through the world's
// haptics layer (which stays still while the vibration switch is off).
namespace Vantora {

class VibroController {
 public:
  static constexpr float CooldownSec = 0.25f;
  // Game time of the last tick. Process-wide, like the tick itself; a new world's clock starts at 0, so tests
  // reset it.
  inline static double LastVibroTime = 0;

  static void Vibrate();
};

}  // namespace Vantora
