// The hicolor icons the build rasterises from the application icon's SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/png/PngCodec.h"

namespace {

std::filesystem::path IconPath(int size) {
  const std::string s = std::to_string(size);
  return std::filesystem::path(VANTORA_BINARY_DIR) / "desktop" / "icons" / "hicolor" / (s + "x" + s) / "apps" /
         "com.tallowbrook.vantora.png";
}

// Channel `c` (premultiplied by alpha) of the big image averaged over the block that pixel (x, y) of a
// `size`-pixel image covers.
double BlockAverage(const baker::Image& big, int size, int x, int y, int c) {
  const int x0 = x * big.width / size, x1 = std::max(x0 + 1, (x + 1) * big.width / size);
  const int y0 = y * big.height / size, y1 = std::max(y0 + 1, (y + 1) * big.height / size);
  double sum = 0;
  for (int j = y0; j < y1; ++j) {
    for (int i = x0; i < x1; ++i) {
      const uint8_t* p = big.At(i, j);
      sum += c == 3 ? p[3] : p[c] * p[3] / 255.0;
    }
  }
  return sum / ((x1 - x0) * (y1 - y0));
}

TEST(AppIcon, EverySizeIsTheSamePictureWithClearCornersAndAnOpaqueMiddle) {
  if (!std::filesystem::exists(IconPath(48))) GTEST_SKIP() << "no icons built (rsvg-convert missing)";
  const auto big = tools_png::LoadPng(IconPath(512).string());
  ASSERT_TRUE(big);
  ASSERT_EQ(big->width, 512);
  ASSERT_EQ(big->height, 512);
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const auto image = tools_png::LoadPng(IconPath(size).string());
    ASSERT_TRUE(image) << size;
    ASSERT_EQ(image->width, size);
    ASSERT_EQ(image->height, size);
    // A rounded or round icon: the very corners are see-through, the middle is solid.
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(image->At(x, y)[3], 0) << size << " corner " << x << "," << y;
    EXPECT_EQ(image->At(size / 2, size / 2)[3], 255) << size;
    // Each size shows the same picture as the largest one: its pixels match the large one's blocks.
    double diff = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = image->At(x, y);
        for (int c = 0; c < 4; ++c) {
          const double mine = c == 3 ? p[3] : p[c] * p[3] / 255.0;
          diff += std::abs(mine - BlockAverage(*big, size, x, y, c));
        }
      }
    }
    EXPECT_LT(diff / (size * size * 4.0), 12.0) << size << ": not the same picture as at 512";
  }
}

}  // namespace
