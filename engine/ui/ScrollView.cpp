/*
 * Moves a content rect inside a view by writing its anchored position, from drags, wheel steps,
 * jumps in code and a per-frame update. Drag handlers move the content at once and add up the
 * distance; OnLateUpdate turns that sum into a velocity while the drag lasts, and afterwards uses
 * it for inertia or springs the content back. Offset is the shared bounds check: adding its result
 * to a position brings that position back within the ends. Position changes go through
 * SetContentPosition, which raises the event.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiPointer.h"

namespace engine {
namespace {

// Share of a drag step that is kept just past an end; OnDrag lowers it further with distance.
constexpr float kRubberBand = 0.52f;
constexpr float kVelocityWindow = 0.1f;  // seconds the release velocity is averaged over

// One step of a critically damped spring, with `decay` approximating exp(-x). The caller keeps
// `velocity` between frames. From 10 toward 0 at rest, with smoothTime 0.1 and dt 0.01, x is 0.2,
// decay about 0.819, and the result about 9.83. The floor on smoothTime avoids dividing by zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

}  // namespace

RectTransform* ScrollView::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}

// Measures against a proposed position, so callers can correct a move before writing it. With the
// view spanning y -150 to 150 and a 1000 tall content whose top would be at 140, the result is
// +10. Axes that do not scroll give 0.
Vec2 ScrollView::Offset(const Vec2& position) const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return {0, 0};
  // The content's rect in the view's space, were its anchored position `position`.
  const Vec4 view = v->Rect();
  const Vec2 viewMin(view.x, view.y), viewSize(view.z, view.w);
  const Vec2 anchorRef = viewMin + (c->anchorMin + (c->anchorMax - c->anchorMin) * c->pivot) * viewSize;
  const Vec2 size = c->Size();
  const Vec2 cMin = anchorRef + position - c->pivot * size, cMax = cMin + size;
  const Vec2 vMax = viewMin + viewSize;
  Vec2 offset(0);
  for (int a = 0; a < 2; ++a) {
    if (size[a] <= viewSize[a]) {
      // Shorter than the view: it rests at the top (y) or left (x) edge.
      offset[a] = a == 1 ? vMax[a] - cMax[a] : viewMin[a] - cMin[a];
    } else if (cMax[a] < vMax[a]) {
      offset[a] = vMax[a] - cMax[a];
    } else if (cMin[a] > viewMin[a]) {
      offset[a] = viewMin[a] - cMin[a];
    }
  }
  return offset * AxisMask();
}

// Both points are mapped into the view's space and then subtracted, so the canvas's scale is
// accounted for; if either cannot be mapped there is no movement.
Vec2 ScrollView::ToViewDelta(const Vec2& screenFrom, const Vec2& screenTo) const {
  RectTransform* v = View();
  if (!v) return {0, 0};
  const auto a = ScreenToLocal(*v, screenFrom), b = ScreenToLocal(*v, screenTo);
  if (!a || !b) return {0, 0};
  return *b - *a;
}

void ScrollView::SetContentPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  // Listeners hear only of real moves, so callers may pass an unchanged position.
  if (c->anchoredPosition == position) return;
  c->SetAnchoredPosition(position);
  onValueChanged.Raise({0, VerticalNormalizedPosition()});
}

// Offset's top-edge equation solved for the position. With the content's anchors and pivot at the
// top it is 0; with the pivot at the middle of a 1000 tall content it is -500.
float ScrollView::TopY() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return 0;
  const Vec4 view = v->Rect();
  const float anchorRef = view.y + (c->anchorMin.y + (c->anchorMax.y - c->anchorMin.y) * c->pivot.y) * view.w;
  const float size = c->Size().y;
  return view.y + view.w - anchorRef + c->pivot.y * size - size;
}

// Anchored y grows as the content moves up. With content 1000, view 300 and TopY 0, the range is
// 700 and a y of 175 gives 0.75. Content that fits reads as 1, and overscroll is clamped.
float ScrollView::VerticalNormalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return 0;
  const float range = c->Size().y - v->Size().y;
  if (range <= 0) return 1;
  return std::clamp(1.f - (c->anchoredPosition.y - TopY()) / range, 0.f, 1.f);
}

void ScrollView::SetVerticalNormalizedPosition(float n) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  const float range = std::max(0.f, c->Size().y - v->Size().y);
  SetContentPosition({c->anchoredPosition.x, TopY() + (1.f - std::clamp(n, 0.f, 1.f)) * range});
  velocity_ = {0, 0};
}

void ScrollView::ScrollPages(float pages) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  // At y 600 of a 700 range, one page of 300 asks for 900 and Offset brings it back to 700, in
  // Elastic mode too.
  Vec2 pos = c->anchoredPosition + Vec2(0, pages * v->Size().y) * AxisMask();
  if (movementType != MovementType::Unrestricted) pos += Offset(pos);
  velocity_ = springVelocity_ = {0, 0};
  SetContentPosition(pos);
}

void ScrollView::ScrollToShow(const RectTransform& element) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  const Vec4 item = element.ScreenRect(), view = v->ScreenRect();
  // An element in no canvas has a zero screen rect, so there is nothing to measure.
  if (item.w <= 0 || view.w <= 0) return;
  // Screen pixels the content must move up (positive) or down.
  float up = 0;
  // An item above the view, or taller than it, is aligned by its top: item top 520 against view
  // top 500 gives -20, moving the content down.
  if (item.y + item.w > view.y + view.w || item.w > view.w) {
    up = (view.y + view.w) - (item.y + item.w);
  } else if (item.y < view.y) {
    up = view.y - item.y;
  }
  if (up == 0) return;
  // Only the difference between the two points matters; the view's centre is just a convenient
  // start.
  const Vec2 from(view.x + view.z / 2, view.y + view.w / 2);
  Vec2 pos = c->anchoredPosition + ToViewDelta(from, from + Vec2(0, up)) * AxisMask();
  if (movementType != MovementType::Unrestricted) pos += Offset(pos);
  velocity_ = springVelocity_ = {0, 0};
  SetContentPosition(pos);
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  dragging_ = true;
  // Taking hold of moving content stops its throw or spring at once.
  velocity_ = springVelocity_ = {0, 0};
  // The press belongs to the scrolling now: a button it began on is not clicked.
  e.eligibleForClick = false;
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  Vec2 d = ToViewDelta(e.position - e.delta, e.position) * AxisMask();
  Vec2 pos = c->anchoredPosition;
  if (movementType == MovementType::Elastic) {
    const Vec2 off = Offset(pos);
    for (int a = 0; a < 2; ++a) {
      // Pulling further out of bounds gets harder the further out it is.
      if (off[a] != 0 && (d[a] * off[a]) < 0) {
        // A pull 75 past the end of a 300 view has f 0.25, so a step of 10 moves 0.52 * 0.5625 *
        // 10, about 2.9. At a full view's distance nothing moves.
        const float f = std::min(1.f, std::abs(off[a]) / std::max(1.f, v->Size()[a]));
        d[a] *= kRubberBand * (1.f - f) * (1.f - f);
      }
    }
  }
  pos += d;
  if (movementType == MovementType::Clamped) pos += Offset(pos);
  SetContentPosition(pos);
  // Summed because several drag events may arrive before OnLateUpdate samples them.
  dragFrameDelta_ += d;
  movedThisFrame_ = true;
}

// velocity_ is kept, so the next OnLateUpdate can carry on with inertia.
void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 d(-e.scrollDelta.x, -e.scrollDelta.y);
  // A purely sideways wheel step still scrolls a view that is vertical only.
  if (!horizontal && vertical && d.y == 0) d.y = d.x;
  d *= scrollSensitivity * AxisMask();
  // A wheel step is a jump, not a throw: no inertia, and never past the ends.
  Vec2 pos = c->anchoredPosition + d;
  if (movementType != MovementType::Unrestricted) pos += Offset(pos);
  velocity_ = {0, 0};
  SetContentPosition(pos);
}

void ScrollView::OnLateUpdate() {
  RectTransform* c = content.Get();
  World* w = GetWorld();
  if (!c || !w) return;
  const float dt = w->GetTime().deltaTime;
  // Guards the division below and leaves the drag sum for the next frame that has time in it.
  if (dt <= 0) return;
  if (dragging_) {
    // Release velocity: the drag's recent speed, weighted over the last tenth of a second.
    const Vec2 sample = dragFrameDelta_ / dt;
    // A 0.02 s frame takes a fifth of the new sample. Holding still feeds in zeros, so the speed
    // fades before release.
    const float t = std::min(1.f, dt / kVelocityWindow);
    velocity_ += (sample - velocity_) * t;
    dragFrameDelta_ = {0, 0};
    movedThisFrame_ = false;
    return;
  }
  Vec2 pos = c->anchoredPosition;
  const Vec2 off = Offset(pos);
  bool moved = false;
  for (int a = 0; a < 2; ++a) {
    if (AxisMask()[a] == 0) continue;
    // Out of bounds the spring takes over from inertia, which is why velocity_ is zeroed here.
    if (movementType == MovementType::Elastic && off[a] != 0) {
      const float target = pos[a] + off[a];
      pos[a] = SmoothDamp(pos[a], target, springVelocity_[a], elasticity, dt);
      // The spring only approaches its target, so the last half unit is snapped to end the
      // movement.
      if (std::abs(pos[a] - target) < 0.5f) {
        pos[a] = target;
        springVelocity_[a] = 0;
      }
      velocity_[a] = 0;
      moved = true;
    } else if (inertia && velocity_[a] != 0) {
      pos[a] += velocity_[a] * dt;
      // The exponential makes the decay independent of frame rate: at rate 4 and dt 0.02 a speed
      // of 500 drops to about 462.
      velocity_[a] *= std::exp(-decelerationRate * dt);
      if (std::abs(velocity_[a]) < kRestSpeed) velocity_[a] = 0;
      moved = true;
    } else if (!inertia) {
      velocity_[a] = 0;
    }
  }
  // Checked after the move, so a throw stops dead at the end it reaches.
  if (movementType == MovementType::Clamped) {
    const Vec2 o = Offset(pos);
    for (int a = 0; a < 2; ++a)
      if (o[a] != 0) velocity_[a] = 0;
    pos += o;
  }
  // The second test catches a clamp correction made without motion, such as after the content
  // shrank.
  if (moved || pos != c->anchoredPosition) SetContentPosition(pos);
}

void ScrollView::OnDisable() {
  // If disabled mid-drag, later OnDrag calls do nothing until a new drag begins.
  dragging_ = false;
  velocity_ = springVelocity_ = {0, 0};
}

}  // namespace engine
