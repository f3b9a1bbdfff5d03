#pragma once
// What a pointer handler is told. One instance lives for the whole press (press to release), so a handler
// may write `eligibleForClick` on a drag and have the release honour it.
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vec2 position{0, 0};       // pixels, origin bottom-left
  Vec2 delta{0, 0};          // movement since the previous frame, pixels
  Vec2 pressPosition{0, 0};  // where the current press began
  Ref<GameObject> hovered;   // object under the pointer now (null over nothing)
  Ref<GameObject> pressed;   // object the current press began on (null when none)
  Vec3 worldPoint{0, 0, 0};  // where the ray met `hovered`
  float hitDistance = 0;
  Vec2 scrollDelta{0, 0};  // mouse-wheel steps this frame (y > 0: away from the user)
  bool isPressed = false;
  bool dragging = false;          // moved past the drag threshold since the press
  bool eligibleForClick = false;  // cleared by handlers that want no click for this press
};

}  // namespace engine
