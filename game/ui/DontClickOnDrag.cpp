/*
 * Every drag event cancels the click, while the first one of each drag also passes the button
 * animation an early pointer-up.
 */
#include "game/ui/DontClickOnDrag.h"

namespace Vantora {

void DontClickOnDrag::OnDrag(engine::PointerEventData& e) {
  if (!isAnimationUpMade) {
    isAnimationUpMade = true;
    if (!ButtonAnimation) ButtonAnimation = GetComponent<Vantora::ButtonAnimation>();
    if (ButtonAnimation) ButtonAnimation->OnPointerUp(e);
  }
  e.eligibleForClick = false;
}

void DontClickOnDrag::OnEndDrag(engine::PointerEventData&) { isAnimationUpMade = false; }

}  // namespace Vantora
