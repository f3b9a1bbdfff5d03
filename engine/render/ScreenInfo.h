#pragma once
// What cameras and input need to know about the screen, without any windowing headers.
#include "engine/math/MathTypes.h"

namespace engine {

// Size of the drawable area in pixels (not window points) and the display's pixel density relative to 96 dpi.
struct ScreenInfo {
  int width = 540;
  int height = 960;
  float dpiScale = 1.f;
  // The part of the screen clear of notches and rounded corners: x, y, width, height in pixels (origin
  // bottom-left). A zero size means the whole screen.
  Vec4 safeArea{0, 0, 0, 0};
  Vec4 SafeArea() const {
    if (safeArea.z <= 0 || safeArea.w <= 0) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    return safeArea;
  }
  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f; }
};

// Mouse and touch as one pointer. Position in pixels, origin at the bottom-left corner, y up.
struct PointerState {
  Vec2 position{0, 0};
  bool pressed = false;
  bool down = false;  // went down during this frame's events
  bool up = false;    // went up during this frame's events (both may be set by a quick tap)
  Vec2 scroll{0, 0};  // mouse-wheel steps during this frame's events (y > 0: away from the user)
};

}  // namespace engine
