/*
 * Takes optional pixel insets off the platform's safe area and parses such insets from text.
 */
#include "game/ui/screen_fit/SafeAreaSimulation.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace Vantora {

engine::Vec4 SafeAreaSimulation::SafeAreaOf(const engine::World& world) {
  engine::Vec4 r = engine::Display::ScreenOf(world).SafeArea();
  if (const auto* sim = world.GetSystem<SafeAreaSimulation>()) {
    const SafeAreaInsets& i = sim->insets;
    // Left and bottom move the origin as well as shrinking the size; right and top only shrink it.
    // A top inset of 100 turns (0, 0, 1080, 1920) into (0, 0, 1080, 1820).
    r.x += i.left;
    r.y += i.bottom;
    r.z = std::max(1.f, r.z - i.left - i.right);
    r.w = std::max(1.f, r.w - i.bottom - i.top);
  }
  return r;
}

bool SafeAreaSimulation::Parse(const std::string& text, SafeAreaInsets& out) {
  constexpr float kMax = 4096.f;
  std::vector<float> values;
  size_t start = 0;
  // Stops at a fifth value, which is enough to refuse. An empty text or trailing comma yields an
  // empty piece, refused below.
  while (start <= text.size() && values.size() < 5) {
    const size_t comma = std::min(text.find(',', start), text.size());
    float v = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + comma;
    const auto r = std::from_chars(first, last, v);
    // The negated comparison also refuses NaN, which from_chars can read.
    if (first == last || r.ec != std::errc() || r.ptr != last || !(v >= 0.f) || v > kMax) return false;
    values.push_back(v);
    start = comma + 1;
  }
  if (values.size() == 1) {
    out = SafeAreaInsets{0, 0, 0, values[0]};
    return true;
  }
  if (values.size() != 4) return false;
  out = SafeAreaInsets{values[0], values[1], values[2], values[3]};
  return true;
}

}  // namespace Vantora
