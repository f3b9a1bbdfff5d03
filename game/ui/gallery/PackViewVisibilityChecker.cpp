#include "game/ui/gallery/PackViewVisibilityChecker.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace Vantora {

namespace {
// RectTransform::ScreenRect on a known canvas.
engine::Vec4 ScreenBox(const engine::Canvas& canvas, const engine::RectTransform& rect) {
  engine::Vec3 corners[4];
  rect.WorldCorners(corners);
  engine::Vec2 lo = canvas.WorldToScreen(corners[0]), hi = lo;
  for (int i = 1; i < 4; ++i) {
    const engine::Vec2 s = canvas.WorldToScreen(corners[i]);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const engine::Vec4& a, const engine::Vec4& b) {
  // Touching edges do not count; an empty rectangle is never seen.
  if (a.z <= 0.f || a.w <= 0.f || b.z <= 0.f || b.w <= 0.f) return false;
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}
}  // namespace

engine::Routine PackViewVisibilityChecker::Init(std::function<void(bool)> callback) {
  co_await engine::NextFrame{};
  // The first report reads the layout of that frame, not the rectangles of a section not laid out yet.
  co_await engine::EndOfFrame{};
  onBecameVisibleCallback = std::move(callback);
  isInitialised_ = true;
  IsVisible = ComputeVisible();
  IsNear = ComputeVisible(NearMargin);
  if (onNearChanged) onNearChanged(IsNear);
  if (onBecameVisibleCallback) onBecameVisibleCallback(IsVisible);
}

engine::RectTransform* PackViewVisibilityChecker::FindViewport() const {
  if (Viewport) return Viewport.Get();
  if (cachedViewport_) return cachedViewport_.Get();
  for (engine::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* scroll = t->Owner().GetComponent<engine::ScrollView>()) {
      engine::RectTransform* view =
          scroll->viewport ? scroll->viewport.Get() : t->Owner().GetComponent<engine::RectTransform>();
      cachedViewport_ = view;
      return view;
    }
  }
  auto* self = GetGameObject().GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = self ? self->RootCanvas() : nullptr;
  engine::RectTransform* whole = canvas ? canvas->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  cachedViewport_ = whole;
  return whole;
}

bool PackViewVisibilityChecker::Boxes(engine::Vec4& self, engine::Vec4& view) const {
  if (!GetGameObject().ActiveInHierarchy()) return false;
  engine::RectTransform* selfRect = SelfRect();
  engine::RectTransform* viewRect = FindViewport();
  if (!selfRect || !viewRect) return false;
  // The canvas found once: looking it up climbs the whole tree, and a scrolling gallery asks every frame.
  if (!canvas_) canvas_ = selfRect->RootCanvas();
  const engine::Canvas* canvas = canvas_.Get();
  if (!canvas) return false;
  self = ScreenBox(*canvas, *selfRect);
  view = ScreenBox(*canvas, *viewRect);
  return true;
}

bool PackViewVisibilityChecker::Seen(const engine::Vec4& self, engine::Vec4 view, float margin) {
  view.y -= view.w * margin;
  view.w += 2.f * view.w * margin;
  return Overlap(self, view);
}

bool PackViewVisibilityChecker::ComputeVisible(float margin) const {
  engine::Vec4 self, view;
  return Boxes(self, view) && Seen(self, view, margin);
}

engine::RectTransform* PackViewVisibilityChecker::SelfRect() const {
  if (!selfRect_) selfRect_ = GetGameObject().GetComponent<engine::RectTransform>();
  return selfRect_.Get();
}

void PackViewVisibilityChecker::OnLateUpdate() {
  if (!isInitialised_) return;
  const engine::RectTransform* self = SelfRect();
  const engine::RectTransform* view = FindViewport();
  const Placement now{view,
                      self ? self->GetTransform().Version() : 0,
                      self ? self->RectVersion() : 0,
                      view ? view->GetTransform().Version() : 0,
                      view ? view->RectVersion() : 0,
                      NearMargin};
  if (now == checked_) return;
  checked_ = now;
  // Both answers from one look at the rectangles (a scrolling gallery asks it of every section each frame),
  // unless the near callback may have moved things.
  engine::Vec4 selfBox, viewBox;
  const bool boxes = Boxes(selfBox, viewBox);
  const bool near = boxes && Seen(selfBox, viewBox, NearMargin);
  bool called = false;
  if (near != IsNear) {
    IsNear = near;
    if (onNearChanged) {
      onNearChanged(near);
      called = true;
    }
  }
  const bool visible = called ? ComputeVisible() : boxes && Seen(selfBox, viewBox, 0.f);
  if (visible == IsVisible) return;
  IsVisible = visible;
  if (onBecameVisibleCallback) onBecameVisibleCallback(visible);
}

void PackViewVisibilityChecker::OnDisable() {
  checked_ = {};  // enabled again, it looks afresh even if nothing moved meanwhile
  canvas_ = nullptr;
  if (!isInitialised_ || !IsVisible) return;
  IsVisible = false;
  if (onBecameVisibleCallback) onBecameVisibleCallback(false);
}

}  // namespace Vantora
