#pragma once
// On a button inside a draggable area: a drag that starts on the button springs it back at once, the release
// of that press is no click, and the drag goes on to the area above (a list still scrolls).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "game/ui/motion/ButtonAnimation.h"

namespace Vantora {

class DontClickOnDrag : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  engine::Ref<Vantora::ButtonAnimation> ButtonAnimation;
  bool isAnimationUpMade = false;
  REFLECT(DontClickOnDrag, ButtonAnimation, isAnimationUpMade)

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace Vantora
