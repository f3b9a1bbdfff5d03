/*
 * Finds a parent's handler for each drag event and calls it directly. The three events search
 * separately, each for its own interface, so they can reach different objects.
 */
#include "engine/ui/DragForwarding.h"

#include "engine/core/GameObject.h"
#include "engine/input/PointerHandlers.h"

namespace engine {
namespace {

template <class I, class Fn>
void ToParent(const Component& from, Fn&& fn) {
  if (!from.Owner()) return;
  // Starting at the parent keeps the event from coming back to the sender. Disabled handlers are
  // passed over, and with none found the event is dropped.
  for (Transform* t = from.GetTransform().Parent(); t; t = t->Parent()) {
    for (const auto& c : t->Owner().Components()) {
      auto* h = dynamic_cast<I*>(c.get());
      if (!h || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      fn(*h);
      return;
    }
  }
}

}  // namespace

void ForwardBeginDrag(const Component& from, PointerEventData& e) {
  ToParent<IBeginDragHandler>(from, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
}

void ForwardDrag(const Component& from, PointerEventData& e) {
  ToParent<IDragHandler>(from, [&](IDragHandler& h) { h.OnDrag(e); });
}

void ForwardEndDrag(const Component& from, PointerEventData& e) {
  ToParent<IEndDragHandler>(from, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace engine
