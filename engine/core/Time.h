#pragma once
// The frame clock. The host advances it once per frame with the frame's step (fixed in tests and headless
// runs, measured on a desktop), so every run with the same steps is the same run.
#include <cstdint>

namespace engine {

struct Time {
  double time = 0;           // game time in seconds since the world started
  float deltaTime = 0;       // this frame's step
  double sceneLoadTime = 0;  // game time at which the current scene was loaded
  int64_t frameCount = 0;    // frames run so far; the first frame is 1

  float Now() const { return static_cast<float>(time); }
  // The clock of shader time and of everything "since the level was loaded".
  float TimeSinceSceneLoad() const { return static_cast<float>(time - sceneLoadTime); }
};

}  // namespace engine
