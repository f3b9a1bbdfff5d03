#pragma once
// Tells a pack section when it is on screen. The engine reports no renderer visibility to the interface, so
// every frame the checker compares its object's screen rectangle (the checker covers its section) with the
// rectangle of the nearest scroll view's viewport, or the canvas when there is none, and reports changes.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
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
  // What both answers depend on: the placement and rectangle of the section and of the viewport (a
  // transform's version follows every change above it, the canvas's scale included) and the margin.
  struct Placement {
    const engine::RectTransform* view = nullptr;
    uint64_t selfTransform = 0, selfRect = 0, viewTransform = 0, viewRect = 0;
    float margin = 0.f;
    bool operator==(const Placement&) const = default;
  };

  engine::RectTransform* FindViewport() const;
  engine::RectTransform* SelfRect() const;
  // The section's and the viewport's screen rectangles; false when inactive or either is missing.
  bool Boxes(engine::Vec4& self, engine::Vec4& view) const;
  // Whether `self` overlaps `view` widened by `margin` of its heights above and below.
  static bool Seen(const engine::Vec4& self, engine::Vec4 view, float margin);

  bool isInitialised_ = false;
  mutable engine::Ref<engine::RectTransform> cachedViewport_;
  mutable engine::Ref<engine::RectTransform> selfRect_;
  mutable engine::Ref<engine::Canvas> canvas_;
  Placement checked_;  // as of the last per-frame check: a still gallery skips the rectangles
};

}  // namespace Vantora
