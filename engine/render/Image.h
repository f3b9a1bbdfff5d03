#pragma once
// An 8-bit RGB picture in memory, rows from the top down (the order PNG files use).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top.
  Color32 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
  }
  // y from the bottom, the way screen points are given.
  Color32 AtScreen(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }
};

// PNG encoding; false (and logged) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace engine
