/*
 * Stores an element's layout inputs and marks what the next layout must visit. Setters return
 * early on equal values, so writing the same layout again costs no work; otherwise they flag the
 * element and the path above it. The size and corner queries use the rect from the last layout, so
 * they lag behind the setters until the next one.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::SetAnchorMin(const Vec2& v) {
  if (anchorMin == v) return;
  anchorMin = v;
  MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
  if (anchorMax == v) return;
  anchorMax = v;
  MarkLayoutDirty();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  if (anchorMin == min && anchorMax == max) return;
  anchorMin = min;
  anchorMax = max;
  MarkLayoutDirty();
}

void RectTransform::SetPivot(const Vec2& v) {
  if (pivot == v) return;
  pivot = v;
  MarkLayoutDirty();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
  if (anchoredPosition == v) return;
  anchoredPosition = v;
  MarkPositionDirty();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
  if (sizeDelta == v) return;
  sizeDelta = v;
  MarkLayoutDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* parent = ParentRect();
  const float parentSize = parent ? parent->Size()[axis] : 0.f;
  Vec2 d = sizeDelta;
  // The inverse of the layout's size formula: with anchors 0 to 1 in a parent 300 wide, a size of
  // 200 needs a delta of -100.
  d[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
  SetSizeDelta(d);
}

void RectTransform::Stretch(const Vec4& insets) {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({-(insets.x + insets.z), -(insets.y + insets.w)});
  SetAnchoredPosition({(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f});
}

void RectTransform::WorldCorners(Vec3 out[4]) const {
  const Transform& t = GetTransform();
  const Vec4& r = rect_;
  out[0] = t.TransformPoint({r.x, r.y, 0});
  out[1] = t.TransformPoint({r.x + r.z, r.y, 0});
  out[2] = t.TransformPoint({r.x + r.z, r.y + r.w, 0});
  out[3] = t.TransformPoint({r.x, r.y + r.w, 0});
}

Vec4 RectTransform::ScreenRect() const {
  Canvas* canvas = RootCanvas();
  if (!canvas) return Vec4(0);
  Vec3 corners[4];
  WorldCorners(corners);
  // Starts inverted, so the first corner replaces both bounds.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& c : corners) {
    const Vec2 s = canvas->WorldToScreen(c);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->Owner().GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform* RectTransform::ParentRect() const {
  // Only the root canvas's own element is cut off here; an element with a nested canvas still has
  // a parent rect.
  if (GetGameObject().GetComponent<Canvas>() && RootCanvas() == GetGameObject().GetComponent<Canvas>()) return nullptr;
  const Transform* p = GetTransform().Parent();
  return p ? p->Owner().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::MarkAncestors() {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    RectTransform* r = t->Owner().GetComponent<RectTransform>();
    // An object without a RectTransform ends the chain, because the layout does not descend
    // through it either.
    if (!r) break;
    if (r->childDirty_) break;  // the rest of the path is marked already
    r->childDirty_ = true;
  }
}

void RectTransform::MarkLayoutDirty() {
  layoutDirty_ = true;
  MarkAncestors();
}

void RectTransform::MarkPositionDirty() {
  positionDirty_ = true;
  MarkAncestors();
}

void RectTransform::OnEnable() {
  // A child that appears or disappears changes what its parent's layout group arranges.
  MarkLayoutDirty();
  if (RectTransform* p = ParentRect()) p->MarkLayoutDirty();
}

void RectTransform::OnDisable() {
  // This element needs no mark of its own: OnEnable sets it on return.
  if (RectTransform* p = ParentRect()) p->MarkLayoutDirty();
}

}  // namespace engine
