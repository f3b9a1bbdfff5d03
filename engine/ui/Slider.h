#pragma once
// A value between minValue and maxValue shown by a fill (its rect's anchors span the value's fraction of
// its parent) and a handle (anchored at that fraction). Pressing or dragging sets the value from the pointer
// while interactable; with interactable off it is a display (a progress bar) and passes drags on to the parents,
// so a progress bar inside a scrolling list does not stop it scrolling.
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  float value = 0.f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  REFLECT_DERIVED(Slider, Selectable, minValue, maxValue, value, wholeNumbers, direction, fillRect, handleRect)

  Event<float> onValueChanged;

  // Clamped to [min, max] (rounded with wholeNumbers); raises onValueChanged when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float Value() const { return value; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnEnable() override;
  void OnUpdate() override;
  void OnPointerPressed(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const Vec2& screen);
  float shown_ = -1.f;        // normalised value the visuals show
  bool passingDrag_ = false;  // this drag began while not interactable: it goes to the parents
};

}  // namespace engine
