/*
 * Adds a fading sine, scaled by the punch vector, to the value captured in Begin. Each Apply works
 * from that start value, so offsets do not accumulate.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/Log.h"

namespace engine {

float PunchWave(float t, int vibrato, float elasticity) {
  // An ease that overshoots the range yields no offset here.
  if (!(t > 0.f) || t >= 1.f) return 0.f;
  const float wave = std::sin(2.f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * t);
  // With vibrato 1 and elasticity 0.5, t = 0.25 gives 0.75, and t = 0.75 gives -1 * 0.5 * 0.25 =
  // -0.125.
  const float swing = wave < 0.f ? wave * elasticity : wave;
  return swing * (1.f - t);
}

PunchTween::PunchTween(Getter getter, Setter setter, const Vec3& punch, float duration, int vibrato, float elasticity,
                       const Object* lifetime)
    : Tween(duration, EaseType::Linear),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      punch_(punch),
      vibrato_(vibrato),
      elasticity_(elasticity) {
  SetLifetime(lifetime);
  if (vibrato_ < 1) {
    Log::Warning("Punch vibrato " + std::to_string(vibrato) + " is below 1; using 1");
    vibrato_ = 1;
  }
  // Negated so NaN enters too; std::clamp would not remove it.
  if (!(elasticity_ >= 0.f && elasticity_ <= 1.f)) {
    Log::Warning("Punch elasticity " + std::to_string(elasticity) + " is outside 0..1; clamped");
    elasticity_ = std::isnan(elasticity_) ? 1.f : std::clamp(elasticity_, 0.f, 1.f);
  }
}

void PunchTween::Apply(float, float fraction) {
  if (fraction >= 1.f) {
    setter_(start_);
    return;
  }
  setter_(start_ + punch_ * PunchWave(Ease(ease_, fraction), vibrato_, elasticity_));
}

}  // namespace engine
