#pragma once
// Raw pointer state of the current world (World::Current()) as of this frame's input step, for components
// that read the pointer every frame rather than through handlers. Without a world or PointerInput system
// everything reads as idle at (0, 0).
#include "engine/math/MathTypes.h"

namespace engine {

class Pointer {
 public:
  // Pixels, origin bottom-left.
  static Vec2 Position();
  static bool IsPressed();
  static bool WasPressedThisFrame();
  static bool WasReleasedThisFrame();
  // The back key (Escape on a desktop) went down this frame.
  static bool BackPressedThisFrame();
};

}  // namespace engine
