#pragma once
// The world's haptics: the device, behind the game-wide vibration switch kept by GameContext. Nothing vibrates
// while the switch is off.
#include <memory>

#include "engine/core/WorldSystem.h"
#include "game/platform/Haptics.h"

namespace engine {
class World;
}

namespace Vantora {

class HapticsLayer final : public engine::WorldSystem {
 public:
  explicit HapticsLayer(engine::World& world, std::unique_ptr<Haptics> device);

  // The world's layer; the desktop's controller rumble when the app installed none.
  static HapticsLayer& Of(engine::World& world);
  // Installs `device` (tests give a fake), replacing the one in use.
  static HapticsLayer& Install(engine::World& world, std::unique_ptr<Haptics> device);

  void LightImpact();
  Haptics& Device() { return *device_; }

 private:
  engine::World& world_;
  std::unique_ptr<Haptics> device_;
};

}  // namespace Vantora
