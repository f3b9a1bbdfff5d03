#pragma once
// Where a window opens on a display: never larger than the display's usable area (the screen without its
// panels) and never partly off it. A window too large for the area is scaled down with its shape kept (the
// game is portrait) and centred; a remembered position that does not keep the whole window inside the area
// is not used. On a small display (a phone) the window may start fullscreen instead.
#include <optional>

namespace engine {

struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowFit {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

// A display whose shorter side is below this many points is a phone's.
inline constexpr int kSmallDisplayPoints = 600;

bool IsSmallDisplay(const DisplayArea& usable);

// The window for a request of `width` x `height` points at (`x`, `y`) (centred when unset) on `usable`.
// `fullscreenOnSmall`: on a small display, start fullscreen (with the fitted size as the windowed one).
WindowFit FitWindow(int width, int height, std::optional<int> x, std::optional<int> y, const DisplayArea& usable,
                    bool fullscreenOnSmall);

}  // namespace engine
