#pragma once
// Small synthetic pictures shared by the baker tests.
#include <cmath>
#include <cstdint>

#include "game/bake/RgbaImage.h"

namespace baker::testing {

// An opaque disc of `rgba` on a fully transparent square.
inline Image Disc(int size, float radius, const uint8_t rgba[4]) {
  Image img(size, size);
  const float c = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::hypot(x + 0.5f - c, y + 0.5f - c) <= radius) std::copy_n(rgba, 4, img.At(x, y));
    }
  }
  return img;
}

// Opaque, left half `left`, right half `right`.
inline Image Halves(int w, int h, const uint8_t left[4], const uint8_t right[4]) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) std::copy_n(x < w / 2 ? left : right, 4, img.At(x, y));
  }
  return img;
}

}  // namespace baker::testing
