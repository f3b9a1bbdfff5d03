#pragma once
// The next-puzzle highlight: a soft ring behind the button that breathes (alpha and size) and a gentle pulse
// of the button's scale, looping until the component is removed, which puts everything back.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace Vantora {

class HighlightPulse : public engine::Component {
 public:
  static constexpr const char* RING_NAME = "HighlightRing";
  // Poses a second where the host draws frames on demand: a small idle animation, so an idle gallery costs
  // a few frames a second rather than every refresh.
  static constexpr float kIdlePosesPerSecond = 6.f;

  float PeriodSec = 1.6f;
  // Extra scale at the top of a breath (0.04 = 4 %).
  float Scale = 0.04f;
  // The accent itself: at low alpha over the sky the ring turned a muddy salmon.
  engine::Color RingColor{1.f, 0.541f, 0.239f, 1.f};
  REFLECT(HighlightPulse, PeriodSec, Scale, RingColor)

  // The pulse's phase now, 0..1 (0 at rest).
  float Phase() const;
  engine::GameObject* Ring() const { return ring_.Get(); }

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> ring_;
  engine::Vec3 restScale_{1.f, 1.f, 1.f};
  bool hasRest_ = false;
  float time_ = 0.f;
  float nextPoseAt_ = 0.f;
};

}  // namespace Vantora
