// The hicolor icons the build rasterises from the application icon's SVG.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/baker/core/PngFile.h"

namespace {

std::filesystem::path IconPath(int size) {
  const std::string s = std::to_string(size);
  return std::filesystem::path(VANTORA_BINARY_DIR) / "desktop" / "icons" / "hicolor" / (s + "x" + s) / "apps" /
         "com.tallowbrook.vantora.png";
}

TEST(AppIcon, EverySizeIsSquareWithClearCornersAndAColouredMiddle) {
  if (!std::filesystem::exists(IconPath(48))) GTEST_SKIP() << "no icons built (rsvg-convert missing)";
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const auto image = baker::LoadPng(IconPath(size).string());
    ASSERT_TRUE(image) << size;
    ASSERT_EQ(image->width, size);
    ASSERT_EQ(image->height, size);
    // Rounded corners: the very corner pixels are see-through.
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(image->At(x, y)[3], 0) << size << " corner " << x << "," << y;
    // The middle is the gem, opaque and warm (red above blue), not the blue sky.
    const uint8_t* mid = image->At(size / 2 + size / 10, size / 2);
    EXPECT_EQ(mid[3], 255) << size;
    EXPECT_GT(mid[0], mid[2] + 60) << size << " middle " << int(mid[0]) << "," << int(mid[1]) << "," << int(mid[2]);
    // Near the top edge, between the shards: the sky's blue.
    const uint8_t* sky = image->At(size / 2, size / 10);
    EXPECT_GT(sky[2], sky[0]) << size << " sky";
  }
}

}  // namespace
