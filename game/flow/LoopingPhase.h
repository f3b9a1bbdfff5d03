#pragma once
// The clock of the tutorial's looping animations: a phase running 0..1 over one period and starting again for
// as long as its owner lives, and how far that phase is through one part of the period.
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"

namespace Vantora {

// Tweens `phase` (read where it stands, written only through `apply`) to 1 over `period` seconds, linearly and
// again and again; the tween dies with `owner`.
inline engine::TweenHandle LoopPhase(engine::World& world, const float& phase, float period,
                                     const engine::Object* owner, std::function<void(float)> apply) {
  return engine::TweenSystem::Of(world)
      .To<float>([&phase] { return phase; }, [apply = std::move(apply)](const float& v) { apply(v); }, 1.f, period,
                 owner)
      .SetEase(engine::EaseType::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

// How far `phase` is through [from, to], clamped to 0..1.
inline float PhasePart(float phase, float from, float to) { return std::clamp((phase - from) / (to - from), 0.f, 1.f); }

}  // namespace Vantora
