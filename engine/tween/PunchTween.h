#pragma once
// A punch: the value swings around where it stands, the swings fading away, and comes back exactly
// to its start value at the end. Used for the bounce of a panel popping in.
#include <functional>

#include "engine/math/MathTypes.h"
#include "engine/tween/Tween.h"

namespace engine {

// Share of the punch at progress t in [0, 1]: `vibrato` full oscillations whose height falls off
// linearly to 0 at t = 1; swings to the far side are scaled by `elasticity` (0 keeps only the
// outward bumps, 1 swings as far back as out).
float PunchWave(float t, int vibrato, float elasticity);

class PunchTween final : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(const Vec3&)>;

  // The progress is linear unless an easing is set (the fade-out is in the wave already).
  PunchTween(Getter getter, Setter setter, const Vec3& punch, float duration, int vibrato, float elasticity,
             const Object* lifetime);

  const Vec3& StartValue() const { return start_; }

 private:
  void Begin() override { start_ = getter_(); }
  void Apply(float, float fraction) override;

  Getter getter_;
  Setter setter_;
  Vec3 punch_;
  int vibrato_;
  float elasticity_;
  Vec3 start_{0, 0, 0};
};

}  // namespace engine
