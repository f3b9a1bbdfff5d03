#pragma once
// Interfaces a component implements (next to Component, by multiple inheritance) to receive pointer events.
// The order of delivery within a frame is fixed by PointerInput (see docs/INPUT.md):
//   exit, enter, then pressed + held (press frame) | held, begin drag, drag (later frames) |
//   released, click, end drag (release frame).
#include "engine/input/PointerEventData.h"

namespace engine {

// The pointer came over the object's colliders (or one of its children's).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};

// The pointer left them; delivered while a press lasts too (`event.dragging` tells a drag from a hover).
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};

// A press began on the object.
class IPointerPressHandler {
 public:
  virtual ~IPointerPressHandler() = default;
  virtual void OnPointerPressed(PointerEventData& event) = 0;
};

// Every frame of a press that began on the object, the press frame included, wherever the pointer is now.
class IPointerHoldHandler {
 public:
  virtual ~IPointerHoldHandler() = default;
  virtual void OnPointerHeld(PointerEventData& event) = 0;
};

// The press that began on the object ended, wherever the pointer is now.
class IPointerReleaseHandler {
 public:
  virtual ~IPointerReleaseHandler() = default;
  virtual void OnPointerReleased(PointerEventData& event) = 0;
};

// The press ended over the same receiver it began on, and no handler cleared `eligibleForClick`.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};

// The pointer moved past the drag threshold during a press on the object.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};

// Every frame of a drag in which the pointer moved; `event.delta` is this frame's movement.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};

// The press of a drag ended.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

// The mouse wheel turned over the object (`event.scrollDelta`); delivered after the press phase.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& event) = 0;
};

}  // namespace engine
