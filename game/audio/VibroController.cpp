/*
 * Rations haptic ticks by comparing the game clock with a time kept per world.
 */
#include "game/audio/VibroController.h"

#include "engine/core/World.h"
#include "game/platform/GameRegistry.h"
#include "game/platform/HapticsLayer.h"

namespace Vantora {

namespace {

struct LastTick {
  double time = 0;
};

}  // namespace

void VibroController::Vibrate() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  const double now = world->GetTime().time;
  double& last = GameRegistry::Of(*world).Slot<LastTick>().time;
  // After a tick at 2.0, a call at 2.25 is dropped and one at 2.26 passes. Dropped calls leave
  // `last` alone, so they don't prolong the wait.
  if (now - last <= CooldownSec) return;
  HapticsLayer::Of(*world).LightImpact();
  last = now;
}

}  // namespace Vantora
