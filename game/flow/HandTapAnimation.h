#pragma once
// The pointing hand at the tutorial's next button: it fades in, then taps towards the button (along its local
// +y, where the finger points) and springs back, again and again while the component is enabled.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

class HandTapAnimation : public engine::Component {
 public:
  struct Pose {
    float offset = 0.f;  // towards the button, reference units
    float scale = 1.f;
  };

  engine::Ref<engine::RectTransform> Hand;
  engine::Ref<engine::Graphic> HandImage;
  // How far one tap reaches and seconds of one tap with its rest.
  float reach = 36.f;
  float period = 1.1f;
  // Seconds of the hand's fade-in when the animation starts.
  float fadeIn = 0.3f;
  REFLECT(HandTapAnimation, Hand, HandImage, reach, period, fadeIn)

  // phase in [0, 1): press in, spring back, rest.
  static Pose At(float phase, float reach);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(float phase);

  engine::TweenHandle loop_;
  engine::TweenHandle fade_;
  float phase_ = 0.f;
  engine::Vec3 rest_{0.f};
  bool restKnown_ = false;
};

}  // namespace Vantora
