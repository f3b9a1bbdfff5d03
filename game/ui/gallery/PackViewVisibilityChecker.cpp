#include "game/ui/gallery/PackViewVisibilityChecker.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace Vantora {

namespace {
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

bool PackViewVisibilityChecker::ComputeVisible(float margin) const {
  if (!GetGameObject().ActiveInHierarchy()) return false;
  auto* self = GetGameObject().GetComponent<engine::RectTransform>();
  engine::RectTransform* view = FindViewport();
  if (!self || !view) return false;
  engine::Vec4 clip = view->ScreenRect();
  clip.y -= clip.w * margin;
  clip.w += 2.f * clip.w * margin;
  return Overlap(self->ScreenRect(), clip);
}

void PackViewVisibilityChecker::OnLateUpdate() {
  if (!isInitialised_) return;
  const bool near = ComputeVisible(NearMargin);
  if (near != IsNear) {
    IsNear = near;
    if (onNearChanged) onNearChanged(near);
  }
  const bool visible = ComputeVisible();
  if (visible == IsVisible) return;
  IsVisible = visible;
  if (onBecameVisibleCallback) onBecameVisibleCallback(visible);
}

void PackViewVisibilityChecker::OnDisable() {
  if (!isInitialised_ || !IsVisible) return;
  IsVisible = false;
  if (onBecameVisibleCallback) onBecameVisibleCallback(false);
}

}  // namespace Vantora
