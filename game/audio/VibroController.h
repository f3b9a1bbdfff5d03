#pragma once
// The haptic tick: one light impact at most every CooldownSec seconds of game time, through the world's
// haptics layer (which stays still while the vibration switch is off).
namespace Vantora {

class VibroController {
 public:
  static constexpr float CooldownSec = 0.25f;
  // A tick through engine::World::Current()'s haptics; the game time of the last one is kept in that world's
  // GameRegistry, so a new world (whose clock starts at 0) starts without one.
  static void Vibrate();
};

}  // namespace Vantora
