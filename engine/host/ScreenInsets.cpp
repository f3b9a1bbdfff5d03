/*
 * Scales the insets of each edge to pixels and cuts them off the drawable's rectangle.
 */
#include "engine/host/ScreenInsets.h"

#include <algorithm>

namespace engine {

Vec4 SafeAreaFromInsets(int width, int height, const Vec4& insets, float scale) {
  const Vec4 px = glm::max(insets, Vec4(0.f)) * scale;
  if (px == Vec4(0.f)) return Vec4(0.f);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Stopping one pixel short leaves room for the minimum size below.
  const float left = std::min(px.x, w - 1.f), bottom = std::min(px.y, h - 1.f);
  return {left, bottom, std::max(1.f, w - left - px.z), std::max(1.f, h - bottom - px.w)};
}

}  // namespace engine
