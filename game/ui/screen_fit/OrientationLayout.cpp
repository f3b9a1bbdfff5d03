/*
 * Gives an element its portrait or landscape placement by comparing the screen's sides every late
 * update. The first Apply that finds a rectangle and a world takes the current placement as the
 * portrait one, so nothing else should move the element before it.
 */
#include "game/ui/screen_fit/OrientationLayout.h"

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

void OrientationLayout::OnCreate() { Apply(); }

void OrientationLayout::OnLateUpdate() { Apply(); }

void OrientationLayout::Apply() {
  auto* rect = GetComponent<engine::RectTransform>();
  engine::World* world = GetWorld();
  if (!rect || !world) return;
  // Recorded once, since a later recording could pick up the landscape values written below and
  // lose the portrait ones.
  if (!recorded_) {
    portrait_ = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    recorded_ = true;
  }
  const engine::ScreenInfo screen = engine::Display::ScreenOf(*world);
  const bool landscape = IsLandscape(screen.width, screen.height);
  // Both branches yield a temporary, which the const reference keeps alive until the method ends.
  const Placement& p =
      landscape ? Placement{LandscapeAnchorMin, LandscapeAnchorMax, LandscapePivot, LandscapePosition, LandscapeSize}
                : portrait_;
  landscape_ = landscape;
  // The setters mark the layout only when a value changes, so an unchanged frame costs nothing.
  if (rect->anchorMin != p.anchorMin || rect->anchorMax != p.anchorMax) rect->SetAnchors(p.anchorMin, p.anchorMax);
  if (rect->pivot != p.pivot) rect->SetPivot(p.pivot);
  if (rect->anchoredPosition != p.position) rect->SetAnchoredPosition(p.position);
  if (rect->sizeDelta != p.size) rect->SetSizeDelta(p.size);
}

}  // namespace Vantora
