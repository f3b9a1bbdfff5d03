#pragma once
// Moving an interface element in code: its local position goes through its layout rectangle too, or the next
// layout would put the transform back. The element is expected to be anchored at its parent's pivot, so the
// anchored position and the local position agree.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

inline void PlaceLocally(engine::GameObject& object, const engine::Vec3& position) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({position.x, position.y});
  object.GetTransform().SetLocalPosition(position);
}

}  // namespace Vantora
