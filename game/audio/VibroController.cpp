/*
 * Fires one light haptic impact when more than CooldownSec of game time has passed since the last
 * one, and drops calls inside that window.
 */
#include "game/audio/VibroController.h"

#include "engine/core/World.h"
#include "game/platform/HapticsLayer.h"

namespace Vantora {

void VibroController::Vibrate() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  const double now = world->GetTime().time;
  if (now - LastVibroTime <= CooldownSec) return;
  HapticsLayer::Of(*world).LightImpact();
  LastVibroTime = now;
}

}  // namespace Vantora
