/*
 * Forwards each stage of a drag and, on the first move, plays the button's release.
 */
#include "game/ui/motion/DontClickOnDrag.h"

#include "engine/ui/DragForwarding.h"

namespace Vantora {

void DontClickOnDrag::OnBeginDrag(engine::PointerEventData& e) { engine::ForwardBeginDrag(*this, e); }

void DontClickOnDrag::OnDrag(engine::PointerEventData& e) {
  if (!isAnimationUpMade) {
    // Limits the release to once per drag; OnEndDrag arms it again.
    isAnimationUpMade = true;
    if (!ButtonAnimation) ButtonAnimation = GetComponent<Vantora::ButtonAnimation>();
    if (ButtonAnimation) ButtonAnimation->OnPointerUp(e);
  }
  // Cleared before forwarding, so the press is no longer a click by the time the drag is passed
  // on.
  e.eligibleForClick = false;
  engine::ForwardDrag(*this, e);
}

void DontClickOnDrag::OnEndDrag(engine::PointerEventData& e) {
  isAnimationUpMade = false;
  engine::ForwardEndDrag(*this, e);
}

}  // namespace Vantora
