#pragma once
// The world's view of the screen and pointer, filled by the host before each frame and read by cameras
// and input. Tests and tools may add one by hand (world.AddSystem<Display>()) to fake a screen.
#include "engine/core/WorldSystem.h"
#include "engine/render/RawInput.h"
#include "engine/render/ScreenInfo.h"

namespace engine {

class World;

class Display : public WorldSystem {
 public:
  ScreenInfo screen;
  PointerState pointer;
  bool backPressed = false;  // the back key went down during this frame's events
  KeyboardState keys;
  GamepadState gamepad;

  // The screen of `world`, or the default portrait screen when it has no Display.
  static ScreenInfo ScreenOf(const World& world);
};

}  // namespace engine
