/*
 * Gathers the children a layout group places, converts a wanted box into a child's anchors, size
 * and position, and requests a new layout when settings change. The setters go through MarkDirty,
 * which does nothing until the component has an owner. The actual arranging is left to derived
 * groups.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 AlignmentFraction(TextAnchor a) {
  // Relies on the enum running row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives
  // 1.0 across and 5 / 3 = 1 gives 0.5 down.
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void LayoutGroup::SetPadding(const Vec4& p) {
  padding = p;
  MarkDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  childAlignment = a;
  MarkDirty();
}

void LayoutGroup::MarkDirty() {
  if (!Owner()) return;
  if (RectTransform* r = GetGameObject().GetComponent<RectTransform>()) {
    r->MarkLayoutDirty();
    if (RectTransform* p = r->ParentRect()) p->MarkLayoutDirty();  // our preferred size may have changed
  }
}

std::vector<RectTransform*> LayoutGroup::Children(const RectTransform& self) const {
  std::vector<RectTransform*> out;
  const Transform& t = self.GetTransform();
  for (size_t i = 0; i < t.ChildCount(); ++i) {
    GameObject* o = t.ChildObject(i);
    if (!o || !o->ActiveSelf()) continue;
    RectTransform* r = o->GetComponent<RectTransform>();
    if (r && !LayoutPass::IgnoresLayout(*r)) out.push_back(r);
  }
  return out;
}

std::vector<RectTransform*> LayoutGroup::Children() const {
  RectTransform* r = Owner() ? GetGameObject().GetComponent<RectTransform>() : nullptr;
  return r ? Children(*r) : std::vector<RectTransform*>{};
}

void LayoutGroup::Place(RectTransform& child, const RectTransform& self, float x, float y, float w, float h) {
  (void)self;
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta({w, h});
  // y counts downwards here but upwards in anchored positions, hence the minus: a 100 by 40 box at
  // (10, 20) with a centred pivot gets (60, -40).
  child.SetAnchoredPosition({x + child.pivot.x * w, -(y + (1.f - child.pivot.y) * h)});
}

}  // namespace engine
