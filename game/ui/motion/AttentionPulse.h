#pragma once
// An attention loop for a button: while enabled its object breathes, growing by up to AMPLITUDE of its size
// and back once every PERIOD_SEC (a smooth sine, no bounce). Disabling puts the scale back to 1, so a press
// animation starts from rest. NeedClickButton switches it on and off.
#include "engine/core/Component.h"

namespace Vantora {

class AttentionPulse : public engine::Component {
 public:
  static constexpr float AMPLITUDE = 0.05f;
  static constexpr float PERIOD_SEC = 1.6f;
  REFLECT(AttentionPulse)

  // The scale factor `seconds` into the loop.
  static float ScaleAt(float seconds);

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  float elapsed_ = 0.f;
};

}  // namespace Vantora
