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
  REFLECT(PackViewVisibilityChecker, Viewport)

  std::function<void(bool)> onBecameVisibleCallback;
  bool IsVisible = false;
  bool IsInitialised() const { return isInitialised_; }

  // Waits one frame (to its end, when the layout is done), stores the callback, and reports the current
  // visibility once; the checker is stretched over its section by its template.
  engine::Routine Init(std::function<void(bool)> callback);
  // The rectangles now; also what the per-frame check uses.
  bool ComputeVisible() const;

  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  engine::RectTransform* FindViewport() const;

  bool isInitialised_ = false;
  mutable engine::Ref<engine::RectTransform> cachedViewport_;
};

}  // namespace Vantora
