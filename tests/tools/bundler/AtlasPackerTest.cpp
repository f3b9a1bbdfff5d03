/*
 * Runs AtlasPacker::Pack on tables of sizes and judges the layout by its geometry, not by exact
 * positions. Successful layouts must have the expected atlas size and pass ExpectSeparated, which
 * compares each pair of cells. Failing inputs must return nothing and leave a readable message in
 * the error string. A last test packs one list twice and compares positions.
 */
#include "tools/bundler/core/AtlasPacker.h"

#include <gtest/gtest.h>

namespace bundler {
namespace {

// Cells of a layout, grown by the padding, never overlap and stay inside the atlas.
void ExpectSeparated(const AtlasLayout& layout, const std::vector<AtlasSize>& sizes, int pad) {
  // The loops index both lists together, so a count mismatch has to end the helper here. Cell i
  // belongs to size i, whatever order the packer places them in.
  ASSERT_EQ(layout.cells.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const AtlasCell& a = layout.cells[i];
    // Width and height are compared separately, so a cell turned by 90 degrees fails unless it is
    // square.
    EXPECT_EQ(a.width, sizes[i].width);
    EXPECT_EQ(a.height, sizes[i].height);
    EXPECT_GE(a.x, pad);
    EXPECT_GE(a.y, pad);
    EXPECT_LE(a.x + a.width + pad, layout.width);
    EXPECT_LE(a.y + a.height + pad, layout.height);
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const AtlasCell& b = layout.cells[j];
      // Both neighbours bring their own padding, hence twice the pad between them. Two 60-pixel
      // cells with pad 2 sit at x = 2 and x = 66, and the second ends at 126, leaving 2 up to 128.
      const bool apart = a.x + a.width + 2 * pad <= b.x || b.x + b.width + 2 * pad <= a.x ||
                         a.y + a.height + 2 * pad <= b.y || b.y + b.height + 2 * pad <= a.y;
      EXPECT_TRUE(apart) << "cells " << i << " and " << j << " are closer than twice the padding";
    }
  }
}

// Expected atlases are square or twice as wide as tall. A 60x61 cell with pad 2 needs 65 rows, so
// it gets 128x128 and not 64x128.
TEST(AtlasPackerTest, CellsKeepTheirPaddingApartInTheSmallestAtlas) {
  struct Case {
    const char* what;
    std::vector<AtlasSize> sizes;
    int pad;
    int expectedWidth, expectedHeight;
  };
  // A padded icon takes 100 pixels, so a 512-wide row holds five. The 24 icons need five rows, 500
  // pixels, while ten need two rows and fit a height of 256.
  std::vector<AtlasSize> icons(24, {96, 96});
  std::vector<AtlasSize> mixed;
  // The remainders spread widths over 8 to 127 and heights over 6 to 95 without a random source,
  // so the expected size stays fixed.
  for (int i = 0; i < 40; ++i) mixed.push_back({8 + (i * 37) % 120, 6 + (i * 53) % 90});
  const std::vector<Case> cases = {
      {"one cell exactly filling the minimum with its padding", {{60, 60}}, 2, 64, 64},
      {"one cell a pixel too wide for the minimum", {{61, 60}}, 2, 128, 64},
      {"one cell a pixel too tall for the minimum", {{60, 61}}, 2, 128, 128},
      {"no padding", {{64, 64}}, 0, 64, 64},
      {"four quarters", {{30, 30}, {30, 30}, {30, 30}, {30, 30}}, 1, 64, 64},
      {"two side by side", {{60, 60}, {60, 60}}, 2, 128, 64},
      {"a shelf and a tall one", {{200, 20}, {20, 200}, {100, 100}}, 2, 256, 256},
      {"a set of icons", icons, 2, 512, 512},
      {"ten icons in two rows", std::vector<AtlasSize>(10, {96, 96}), 2, 512, 256},
      {"mixed sizes", mixed, 2, 512, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto layout = AtlasPacker::Pack(c.sizes, {}, c.pad, 64, 4096, error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->width, c.expectedWidth);
    EXPECT_EQ(layout->height, c.expectedHeight);
    ExpectSeparated(*layout, c.sizes, c.pad);
  }
}

TEST(AtlasPackerTest, SpritesThatCannotFitAreErrorsNamingThem) {
  struct Case {
    const char* what;
    std::vector<AtlasSize> sizes;
    const char* message;
  };
  // With pad 2 the widest sprite for 256 is 252, so 253 fails by one pixel. A 120-pixel square
  // takes 124, so four fit and the fifth does not. The bad sprite sits second, which ties the
  // message to the name at the same index.
  const std::vector<Case> cases = {
      {"wider than the atlas with its padding",
       {{10, 10}, {253, 8}},
       "sprite wide (253x8) does not fit an atlas of 256x256 with its padding"},
      {"taller than the atlas", {{10, 10}, {8, 300}}, "sprite wide (8x300) does not fit"},
      {"empty", {{10, 10}, {0, 5}}, "sprite wide is empty"},
      {"too many together", std::vector<AtlasSize>(5, {120, 120}), "do not fit together in an atlas of 256x256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AtlasPacker::Pack(c.sizes, {"small", "wide"}, 2, 64, 256, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AtlasPackerTest, TheSameSizesGiveTheSameLayout) {
  // The repeated 50x20 and its turned twin have equal areas, so ties in the packing order must be
  // settled the same way on both runs.
  const std::vector<AtlasSize> sizes = {{50, 20}, {20, 50}, {50, 20}, {33, 33}, {10, 70}};
  std::string error;
  auto a = AtlasPacker::Pack(sizes, {}, 2, 64, 1024, error);
  auto b = AtlasPacker::Pack(sizes, {}, 2, 64, 1024, error);
  ASSERT_TRUE(a && b);
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(a->cells[i].x, b->cells[i].x);
    EXPECT_EQ(a->cells[i].y, b->cells[i].y);
  }
}

}  // namespace
}  // namespace bundler
