#pragma once
// The tutorial's drag pointer: a finger that presses, slides along its object's local x axis (so turning the
// object turns the stroke) and lifts away fading, again and again while the component is enabled. The finger
// itself stays upright on screen whichever way the stroke goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

class PointerDragAnimation : public engine::Component {
 public:
  // Where the finger stands at a point of one stroke.
  struct Pose {
    float offset = 0.f;  // along local x, reference units
    float alpha = 0.f;
    float scale = 1.f;
  };

  // The moving finger (a child of this object) and the graphics that fade with it.
  engine::Ref<engine::RectTransform> Finger;
  engine::Ref<engine::Graphic> FingerImage;
  engine::Ref<engine::Graphic> TrackImage;
  // Length of the stroke in reference units, and seconds of one stroke with its pause.
  float distance = 320.f;
  float period = 1.8f;
  bool keepFingerUpright = true;
  REFLECT(PointerDragAnimation, Finger, FingerImage, TrackImage, distance, period, keepFingerUpright)

  // phase in [0, 1): appear and press, slide, lift and fade, rest.
  static Pose At(float phase, float distance);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(float phase);

  engine::TweenHandle loop_;
  float phase_ = 0.f;
  engine::Vec3 rest_{0.f};
  bool restKnown_ = false;
};

}  // namespace Vantora
