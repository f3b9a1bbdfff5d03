#pragma once
// A scrolling area: `content` (a child of `viewport`, usually grown by a content-size fitter) moves under
// the pointer while dragged, keeps moving after release with velocity v *= exp(-decelerationRate * dt) until
// |v| < kRestSpeed, and with Elastic movement may be pulled past its ends, each step of the drag scaled by
// 0.52 * (1 - f)^2 (f the overscroll as a fraction of the view), then springs back within about
// `elasticity` seconds. The mouse wheel moves it by scrollSensitivity per step. A drag that starts on a
// button inside takes the press over: the button is not clicked.
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  static constexpr float kRestSpeed = 1.f;  // units per second below which inertia stops

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this element when unset
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 4.f;  // k in v *= exp(-k dt), per second
  float scrollSensitivity = 60.f;
  REFLECT(ScrollView, content, viewport, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
          scrollSensitivity)

  // Normalised position of the content: (0, 1) at the top-left end, (1, 0) at the bottom-right.
  Event<Vec2> onValueChanged;

  const Vec2& Velocity() const { return velocity_; }
  void SetVelocity(const Vec2& v) { velocity_ = v; }
  bool IsDragging() const { return dragging_; }
  // 1 at the top, 0 at the bottom.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float n);
  void StopMovement() { velocity_ = {0, 0}; }
  // A jump by `pages` view heights (positive: further down the list), within the ends.
  void ScrollPages(float pages);
  // The least jump that shows the whole element (or its top, when it is taller than the view).
  void ScrollToShow(const RectTransform& element);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* View() const;
  float TopY() const;  // the content's anchored y with its top at the view's top
  // How far the content must move (in its parent's units) to be back within its bounds; zero inside them.
  Vec2 Offset(const Vec2& position) const;
  Vec2 ToViewDelta(const Vec2& screenFrom, const Vec2& screenTo) const;
  void SetContentPosition(Vec2 position);
  Vec2 AxisMask() const { return {horizontal ? 1.f : 0.f, vertical ? 1.f : 0.f}; }

  bool dragging_ = false;
  bool movedThisFrame_ = false;
  Vec2 velocity_{0, 0};
  Vec2 springVelocity_{0, 0};
  Vec2 dragFrameDelta_{0, 0};
};

}  // namespace engine
