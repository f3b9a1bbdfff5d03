/*
 * Scales its object each frame from a looping clock that restarts whenever the component is
 * enabled.
 */
#include "game/ui/motion/AttentionPulse.h"

#include <cmath>

#include "engine/core/World.h"

namespace Vantora {

float AttentionPulse::ScaleAt(float seconds) {
  // Squaring keeps the factor from dipping below 1 and makes the loop's wrap seamless: 0.4 s gives
  // 1.025, 0.8 s the full 1.05, 1.6 s is back at 1.
  const float phase = std::sin(3.14159265358979f * seconds / PERIOD_SEC);
  return 1.f + AMPLITUDE * phase * phase;
}

void AttentionPulse::OnEnable() { elapsed_ = 0.f; }

void AttentionPulse::OnUpdate() {
  engine::World* world = GetWorld();
  if (!world) return;
  elapsed_ = std::fmod(elapsed_ + world->GetTime().deltaTime, PERIOD_SEC);
  const float s = ScaleAt(elapsed_);
  GetTransform().SetLocalScale({s, s, 1.f});
}

void AttentionPulse::OnDisable() { GetTransform().SetLocalScale({1.f, 1.f, 1.f}); }

}  // namespace Vantora
