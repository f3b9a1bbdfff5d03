#pragma once
// A button that invites a click with an attention loop (ButtonAnimator, any component whose enabled flag runs
// the loop), paused while the button is held and resumed once its release animation is over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerHandlers.h"
#include "game/ui/motion/ButtonAnimation.h"

namespace Vantora {

class NeedClickButton : public engine::Component,
                        public engine::IPointerPressHandler,
                        public engine::IPointerReleaseHandler {
 public:
  // Set in code: data files name component references by their type, and the loop's type is the owner's choice.
  engine::Ref<engine::Component> ButtonAnimator;
  engine::Ref<Vantora::ButtonAnimation> ButtonAnimation;
  REFLECT(NeedClickButton, ButtonAnimation)

  void TurnOn();
  void TurnOffForever();
  void OnBuyButtonDown(engine::PointerEventData& e);
  void OnBuyButtonUp(engine::PointerEventData& e);

  void OnPointerPressed(engine::PointerEventData& e) override { OnBuyButtonDown(e); }
  void OnPointerReleased(engine::PointerEventData& e) override { OnBuyButtonUp(e); }

 private:
  engine::Routine EnableAfterRelease(float seconds);
};

}  // namespace Vantora
