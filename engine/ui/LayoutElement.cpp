/*
 * Holds size wishes and asks for a new layout when they are set through SetPreferredSize or the
 * component is switched on or off.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::SetPreferredSize(const Vec2& size) {
  preferredWidth = size.x;
  preferredHeight = size.y;
  MarkDirty();
}

void LayoutElement::MarkDirty() {
  if (!Owner()) return;
  if (RectTransform* r = GetGameObject().GetComponent<RectTransform>()) {
    r->MarkLayoutDirty();
    // The parent is marked as well, since its group is what reads these wishes.
    if (RectTransform* p = r->ParentRect()) p->MarkLayoutDirty();
  }
}

}  // namespace engine
