// Every test binary runs headless by default: SDL's offscreen video and silent audio, unless the caller
// chose a driver already (a windowed test run under a display, say).
#include <cstdlib>

namespace {
struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} const kHeadlessDefaults;
}  // namespace
