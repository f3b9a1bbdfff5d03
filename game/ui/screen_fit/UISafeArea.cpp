/*
 * Turns the safe area from pixels into anchors for its own rectangle. Refresh runs at creation and
 * on every update, and goes on to ApplySafeArea only when the area differs from the last one
 * applied.
 */
#include "game/ui/screen_fit/UISafeArea.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Display.h"
#include "game/ui/screen_fit/SafeAreaSimulation.h"

namespace Vantora {

void UISafeArea::OnCreate() {
  Panel = GetComponent<engine::RectTransform>();
  if (!Panel) {
    const std::string& name = GetGameObject().Name();
    engine::Log::Error("UISafeArea on \"" + name + "\" needs a layout rectangle on its object; destroying it", name);
    // Destroys the whole object, not just this component.
    if (GetWorld()) GetWorld()->Destroy(&GetGameObject());
    return;
  }
  Refresh();
}

void UISafeArea::OnUpdate() { Refresh(); }

void UISafeArea::Refresh() {
  if (!Panel || !GetWorld()) return;
  const engine::Vec4 r = SafeAreaSimulation::SafeAreaOf(*GetWorld());
  if (r != LastSafeArea) ApplySafeArea(r);
}

std::pair<engine::Vec2, engine::Vec2> UISafeArea::AnchorsFor(engine::Vec4 r, const engine::Vec2& screenSize,
                                                             bool conformX, bool conformY) {
  // A screen without a size would divide by zero, so the element gets the full parent instead.
  if (screenSize.x <= 0 || screenSize.y <= 0) return {{0, 0}, {1, 1}};
  if (!conformX) {
    r.x = 0;
    r.z = screenSize.x;
  }
  if (!conformY) {
    r.y = 0;
    r.w = screenSize.y;
  }
  // On 1080x1920, the area (0, 96, 1080, 1728) gives min (0, 0.05) and max (1, 0.95).
  return {{r.x / screenSize.x, r.y / screenSize.y}, {(r.x + r.z) / screenSize.x, (r.y + r.w) / screenSize.y}};
}

void UISafeArea::ApplySafeArea(const engine::Vec4& r) {
  LastSafeArea = r;
  const engine::ScreenInfo screen = engine::Display::ScreenOf(*GetWorld());
  const auto [min, max] =
      AnchorsFor(r, {static_cast<float>(screen.width), static_cast<float>(screen.height)}, ConformX, ConformY);
  Panel->SetAnchors(min, max);
  // With no extra size or offset the rectangle matches its anchors exactly.
  Panel->SetSizeDelta({0, 0});
  Panel->SetAnchoredPosition({0, 0});
}

}  // namespace Vantora
