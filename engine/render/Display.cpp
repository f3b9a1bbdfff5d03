/*
 * Finds a world's screen, falling back to a default ScreenInfo without a Display.
 */
#include "engine/render/Display.h"

#include "engine/core/World.h"

namespace engine {

ScreenInfo Display::ScreenOf(const World& world) {
  if (const Display* d = world.GetSystem<Display>()) return d->screen;
  return ScreenInfo{};
}

}  // namespace engine
