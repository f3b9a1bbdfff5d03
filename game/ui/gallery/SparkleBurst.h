#pragma once
// A burst of sparkles from the centre of its object: each child graphic flies out along its own spoke,
// swells and shrinks and fades, then the object switches itself off. Plays every time it is enabled; the
// new-solve mark on a gallery button is one.
#include "engine/core/Component.h"

namespace Vantora {

class SparkleBurst : public engine::Component {
 public:
  float duration = 0.9f;
  // Distance the sparkles travel, in the canvas's reference units.
  float radius = 150.f;
  // Largest scale a sparkle reaches, half-way.
  float peakScale = 1.f;
  // Turn of the first spoke, degrees; the others follow evenly.
  float startAngle = 90.f;
  REFLECT(SparkleBurst, duration, radius, peakScale, startAngle)

  // Where sparkle `i` of `count` stands at `t` (0..1 of the duration): offset from the centre, scale, alpha.
  struct Pose {
    float x = 0.f, y = 0.f, scale = 0.f, alpha = 0.f;
  };
  Pose PoseAt(int i, int count, float t) const;

  void OnEnable() override;
  void OnUpdate() override;

 private:
  void Apply(float t);

  float elapsed_ = 0.f;
};

}  // namespace Vantora
