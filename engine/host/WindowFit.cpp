/*
 * Settles the size first, because both the position check and the centring use the fitted size.
 */
#include "engine/host/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace engine {

bool IsSmallDisplay(const DisplayArea& usable) {
  return usable.width > 0 && usable.height > 0 && std::min(usable.width, usable.height) < kSmallDisplayPoints;
}

WindowFit FitWindow(int width, int height, std::optional<int> x, std::optional<int> y, const DisplayArea& usable,
                    bool fullscreenOnSmall) {
  WindowFit fit{0, 0, std::max(1, width), std::max(1, height), false};
  // With an empty area there is nothing to fit against: the size stands, unset coordinates become
  // 0 and fullscreen stays off.
  if (usable.width <= 0 || usable.height <= 0) {
    fit.x = x.value_or(0);
    fit.y = y.value_or(0);
    return fit;
  }
  // The same factor on both sides, so the shape stays; in whole numbers rounded down, so the result never
  // overflows the area.
  if (fit.width > usable.width || fit.height > usable.height) {
    const int64_t w = fit.width, h = fit.height;
    // Cross-multiplying finds the tighter side: 540 x 960 on 1280 x 720 compares 388800 with
    // 1228800, so height becomes 720 and width 405.
    if (w * usable.height > h * usable.width) {
      fit.width = usable.width;
      fit.height = std::max<int>(1, static_cast<int>(h * usable.width / w));
    } else {
      fit.height = usable.height;
      fit.width = std::max<int>(1, static_cast<int>(w * usable.height / h));
    }
  }
  // Both coordinates must be given and fit; one alone is dropped and both axes are centred.
  const bool inside = x && y && *x >= usable.x && *y >= usable.y && *x + fit.width <= usable.x + usable.width &&
                      *y + fit.height <= usable.y + usable.height;
  fit.x = inside ? *x : usable.x + (usable.width - fit.width) / 2;
  fit.y = inside ? *y : usable.y + (usable.height - fit.height) / 2;
  fit.fullscreen = fullscreenOnSmall && IsSmallDisplay(usable);
  return fit;
}

}  // namespace engine
