#include "engine/host/ScreenInsets.h"

namespace engine {

// A desktop window has no cut-outs; --safe-area simulates them in the game.
Vec4 PlatformScreenInsets() { return Vec4(0.f); }

}  // namespace engine
