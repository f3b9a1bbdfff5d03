/*
 * Passes light impacts on to the world's one haptics device when the vibration switch allows it.
 */
#include "game/platform/HapticsLayer.h"

#include "engine/core/World.h"
#include "game/platform/ControllerHaptics.h"
#include "game/platform/GameContext.h"

namespace Vantora {

HapticsLayer::HapticsLayer(engine::World& world, std::unique_ptr<Haptics> device)
    : world_(world), device_(std::move(device)) {}

HapticsLayer& HapticsLayer::Of(engine::World& world) {
  if (auto* existing = world.GetSystem<HapticsLayer>()) return *existing;
  return world.AddSystem<HapticsLayer>(world, std::make_unique<ControllerHaptics>());
}

HapticsLayer& HapticsLayer::Install(engine::World& world, std::unique_ptr<Haptics> device) {
  if (auto* existing = world.GetSystem<HapticsLayer>()) {
    // The layer object stays, so references from Of remain valid; the old device is destroyed, so
    // references from Device do not.
    existing->device_ = std::move(device);
    return *existing;
  }
  return world.AddSystem<HapticsLayer>(world, std::move(device));
}

void HapticsLayer::LightImpact() {
  // Read at each impact, so a change of the switch applies to the next one.
  if (!GameContext::Of(world_).IsVibrationOn()) return;
  device_->LightImpact();
}

}  // namespace Vantora
