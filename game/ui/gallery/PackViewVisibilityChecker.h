#pragma once
// Tells a pack section when it is on screen. The engine reports no renderer visibility to the interface, so
// every frame the checker compares its object's screen rectangle (the checker covers its section) with the
// rectangle of the nearest scroll view's viewport, or the canvas when there is none, and reports changes.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

class PackViewVisibilityChecker : public engine::Component {
 public:
  // The clip rectangle; when unset, the viewport of the nearest scroll view above, else the whole canvas.
  engine::Ref<engine::RectTransform> Viewport;
  REFLECT(PackViewVisibilityChecker, Viewport, NearMargin)

  std::function<void(bool)> onBecameVisibleCallback;
  bool IsVisible = false;
  // Whether the section is within NearMargin viewport heights of the view: its widgets are kept live only
  // then, so a long gallery updates and draws only what is about to be seen.
  float NearMargin = 0.5f;
  std::function<void(bool)> onNearChanged;
  bool IsNear = true;
  bool IsInitialised() const { return isInitialised_; }

  // Waits one frame (to its end, when the layout is done), stores the callback, and reports the current
  // visibility once; the checker is stretched over its section by its template.
  engine::Routine Init(std::function<void(bool)> callback);
  // The rectangles now; also what the per-frame check uses. `margin` widens the view by that many of its
  // heights above and below.
  bool ComputeVisible(float margin = 0.f) const;

  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  engine::RectTransform* FindViewport() const;

  bool isInitialised_ = false;
  mutable engine::Ref<engine::RectTransform> cachedViewport_;
};

}  // namespace Vantora
