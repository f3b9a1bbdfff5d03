#pragma once
// A simulated cut-out for screens that have none (the desktop): the safe area the platform reports, shrunk by
// these insets in pixels. Set from the settings or the --safe-area option, so the safe-area rule can be seen.
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/math/MathTypes.h"

namespace engine {
class World;
}

namespace Vantora {

struct SafeAreaInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
};

class SafeAreaSimulation final : public engine::WorldSystem {
 public:
  SafeAreaInsets insets;

  // The platform's safe area of `world` (x, y, width, height in pixels, origin bottom-left), with the simulated
  // insets taken off when the world has them; never smaller than one pixel.
  static engine::Vec4 SafeAreaOf(const engine::World& world);
  // Parses "top" or "left,bottom,right,top" (pixels, 0..4096). False, `out` unchanged, on anything else.
  static bool Parse(const std::string& text, SafeAreaInsets& out);
};

}  // namespace Vantora
