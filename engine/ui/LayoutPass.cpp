/*
 * Walks a canvas's elements from the root down, turning anchors, pivot and size delta into a rect
 * and a transform position, and turns back where nothing is marked. On an element with size work a
 * fitter runs first, then the rect is computed, then a group places the children, and only then
 * are they visited. The size queries merge the wishes of an element's components into one number
 * per axis.
 */
#include "engine/ui/LayoutPass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

template <class I>
I* FindOn(const GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && !c->IsDestroyed() && c->IsEnabled()) return i;
  return nullptr;
}

// The wish of the highest priority wins and equal priorities take the larger; negative answers are
// skipped. A graphic wanting 80 at priority 0 loses to a layout element wanting 50 at priority 1,
// but if the latter answers -1 the 80 stands.
template <class Fn>
float Wish(const RectTransform& rt, Fn&& fn) {
  float value = -1.f;
  int best = -1;
  for (const auto& c : rt.GetGameObject().Components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || c->IsDestroyed() || !c->IsEnabled()) continue;
    const float v = fn(*e);
    if (v < 0) continue;
    if (e->LayoutPriority() > best) {
      best = e->LayoutPriority();
      value = v;
    } else if (e->LayoutPriority() == best) {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float LayoutPass::MinSize(const RectTransform& rt, int axis) {
  return std::max(0.f, Wish(rt, [axis](const ILayoutElement& e) { return e.MinSize(axis); }));
}

float LayoutPass::PreferredSize(const RectTransform& rt, int axis) {
  // A preferred size below the minimum is raised to it, so groups can shrink from preferred toward
  // min.
  return std::max(MinSize(rt, axis), Wish(rt, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }));
}

float LayoutPass::FlexibleSize(const RectTransform& rt, int axis) {
  return std::max(0.f, Wish(rt, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); }));
}

bool LayoutPass::IgnoresLayout(const RectTransform& rt) {
  for (const auto& c : rt.GetGameObject().Components())
    if (auto* e = dynamic_cast<const ILayoutElement*>(c.get()); e && c->IsEnabled() && e->IgnoreLayout()) return true;
  return false;
}

void LayoutPass::Run(RectTransform& root, const Vec2& size) {
  (void)size;  // the canvas wrote it into the root's size delta
  // With a zero parent size the anchors add nothing, so the root's size is just its size delta.
  Visit(root, Vec2(0), Vec2(0.5f), false);
}

void LayoutPass::Visit(RectTransform& rt, const Vec2& parentSize, const Vec2& parentPivot, bool parentChanged) {
  // Marks on an inactive element are not cleared, so they still count at a later visit.
  if (!rt.GetGameObject().ActiveInHierarchy()) return;
  if (!parentChanged && !rt.layoutDirty_ && !rt.positionDirty_ && !rt.childDirty_) return;
  const bool sizeWork = parentChanged || rt.layoutDirty_ || rt.childDirty_;
  if (sizeWork)
    if (auto* fitter = FindOn<ILayoutSelfController>(rt.GetGameObject())) fitter->FitSelf(rt);

  // Anchors 0 to 1 in a parent 400 wide with a size delta of -20 give 380; a negative result
  // becomes 0.
  const Vec2 size = glm::max(Vec2(0), (rt.anchorMax - rt.anchorMin) * parentSize + rt.sizeDelta);
  const Vec2 parentMin = -parentPivot * parentSize;
  const Vec2 anchorRef = parentMin + (rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot) * parentSize;
  const Vec2 pos = anchorRef + rt.anchoredPosition;
  Transform& t = rt.GetTransform();
  const Vec3 local = t.LocalPosition();
  if (rt.ParentRect() && (local.x != pos.x || local.y != pos.y)) t.SetLocalPosition({pos.x, pos.y, local.z});

  const Vec4 rect(-rt.pivot * size, size);
  const bool sizeChanged = Vec2(rect.z, rect.w) != Vec2(rt.rect_.z, rt.rect_.w);
  // A new pivot shifts the rect's corner even at the same size, so it counts as a change for the
  // children too.
  const bool rectChanged = rect != rt.rect_;
  if (rectChanged) {
    rt.rect_ = rect;
    ++rt.rectVersion_;
    rt.GetTransform().MarkSubtreeChanged();
  }
  if (sizeWork) ++rt.layoutCount_;
  const bool childrenNeedWork = sizeWork && (sizeChanged || rectChanged || rt.layoutDirty_ || rt.childDirty_);
  // Cleared only after childrenNeedWork has read them.
  rt.layoutDirty_ = rt.positionDirty_ = false;
  if (!childrenNeedWork) {
    rt.childDirty_ = false;
    return;
  }
  // Marked while the group writes its children, so their marks stop here instead of climbing the tree.
  rt.childDirty_ = true;
  if (auto* group = FindOn<ILayoutController>(rt.GetGameObject())) group->ArrangeChildren(rt);
  rt.childDirty_ = false;
  const Transform& self = rt.GetTransform();
  for (size_t i = 0; i < self.ChildCount(); ++i) {
    GameObject* child = self.ChildObject(i);
    if (!child) continue;
    if (RectTransform* c = child->GetComponent<RectTransform>()) Visit(*c, size, rt.pivot, sizeChanged || rectChanged);
  }
}

}  // namespace engine
