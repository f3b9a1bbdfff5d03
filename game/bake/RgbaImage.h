#pragma once
// An RGBA picture in memory (`Image`): 8-bit RGBA, rows top to bottom, not premultiplied.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace baker {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Bilinear resize; sampling is done on premultiplied colour so transparent pixels don't bleed dark fringes.
Image ResizeBilinear(const Image& src, int width, int height);

// Adds a transparent margin of `pad` pixels on every side.
Image Pad(const Image& src, int pad);

}  // namespace baker
