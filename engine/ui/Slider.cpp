/*
 * Keeps a value inside its bounds and mirrors it into the anchors of the fill and the handle.
 * Pointer presses and drags become a fraction along the track, pass through SetNormalizedValue and
 * SetValue, and end in UpdateVisuals, which records the fraction shown. OnUpdate compares that
 * record with the current fraction to catch direct writes to the fields. Each drag is either
 * handled here or forwarded whole, as decided when it begins.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/DragForwarding.h"
#include "engine/ui/UiPointer.h"

namespace engine {

// The bounds may be given in reverse. With minValue 10 and maxValue 0 the range is still 0 to 10,
// and NormalizedValue runs backwards: a value of 2.5 gives 0.75.
float Slider::Clamp(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Raise(value);
}

void Slider::SetMinValue(float v) {
  minValue = v;
  // Setting the value again clamps it to the new bound and can raise onValueChanged: a value of 0
  // becomes 2 when the minimum rises to 2.
  SetValue(value);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue = v;
  SetValue(value);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // Equal bounds would divide by zero below.
  if (maxValue == minValue) return 0.f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  shown_ = n;
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int a = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo = fill->anchorMin, hi = fill->anchorMax;
    // Only the slider's own axis is changed; the other keeps its authored anchors. At n = 0.25 a
    // reversed fill spans 0.75 to 1.
    lo[a] = reverse ? 1.f - n : 0.f;
    hi[a] = reverse ? 1.f : n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
    lo[a] = hi[a] = reverse ? 1.f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Clamping on enable raises no event.
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::OnUpdate() {
  Selectable::OnUpdate();
  // The value field may be written directly (a tween of it, data): keep the visuals in step.
  if (NormalizedValue() != shown_) SetValueWithoutNotify(value);
}

void Slider::SetFromPointer(const Vec2& screen) {
  // Along the fill's (else the handle's) parent, the area the value spans.
  RectTransform* area = nullptr;
  if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
  if (!area)
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
  if (!area) area = GetGameObject().GetComponent<RectTransform>();
  if (!area) return;
  const auto local = ScreenToLocal(*area, screen);
  if (!local) return;
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const Vec4& r = area->Rect();
  const float len = vertical ? r.w : r.z;
  if (len <= 0) return;
  float n = vertical ? ((*local).y - r.y) / len : ((*local).x - r.x) / len;
  n = std::clamp(n, 0.f, 1.f);
  SetNormalizedValue(reverse ? 1.f - n : n);
}

void Slider::OnPointerPressed(PointerEventData& e) {
  Selectable::OnPointerPressed(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) {
  // Decided once per drag, so a parent that received the beginning also receives the end, even if
  // interactable changes in between.
  passingDrag_ = !IsInteractable();
  if (passingDrag_) {
    ForwardBeginDrag(*this, e);
  } else {
    // Releasing after a drag must not count as a click.
    e.eligibleForClick = false;
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (passingDrag_) {
    ForwardDrag(*this, e);
  } else if (IsInteractable()) {
    SetFromPointer(e.position);
  }
}

void Slider::OnEndDrag(PointerEventData& e) {
  if (passingDrag_) ForwardEndDrag(*this, e);
  passingDrag_ = false;
}

}  // namespace engine
