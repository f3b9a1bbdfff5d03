#include "tools/contactsheet/core/ScaleByArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace contactsheet {
namespace {

// One row of opaque grey levels.
Picture Row(const std::vector<uint8_t>& levels) {
  Picture p(static_cast<int>(levels.size()), 1);
  for (size_t i = 0; i < levels.size(); ++i) {
    uint8_t* px = p.At(static_cast<int>(i), 0);
    px[0] = px[1] = px[2] = levels[i];
    px[3] = 255;
  }
  return p;
}

TEST(ScaleByAreaTest, EachPixelIsTheOverlapWeightedAverageOfWhatItCovers) {
  const struct {
    std::vector<uint8_t> from;
    int to;
    std::vector<uint8_t> expected;
  } cases[] = {
      {{0, 0, 255, 255}, 2, {0, 255}},
      {{0, 90, 180}, 2, {30, 150}},  // halves of the middle pixel go to each side
      {{10, 20, 30, 40, 50, 60}, 1, {35}},
      {{0, 255, 0, 255, 0, 255}, 3, {128, 128, 128}},  // fine stripes turn grey, never alias
      {{40, 200}, 4, {40, 40, 200, 200}},              // growing repeats pixels
      {{0, 240}, 3, {0, 120, 240}},                    // ... and blends the one that straddles both
  };
  for (const auto& c : cases) {
    const Picture out = ScaleByArea(Row(c.from), c.to, 1);
    ASSERT_EQ(out.width, c.to);
    for (int x = 0; x < c.to; ++x) {
      EXPECT_EQ(out.At(x, 0)[0], c.expected[static_cast<size_t>(x)]) << "to " << c.to << " x " << x;
      EXPECT_EQ(out.At(x, 0)[3], 255);
    }
  }
}

TEST(ScaleByAreaTest, TransparentPixelsLendNoColour) {
  Picture p(2, 2);
  const uint8_t clearRed[4] = {255, 0, 0, 0}, blue[4] = {0, 0, 255, 255};
  for (int y = 0; y < 2; ++y) {
    std::copy_n(clearRed, 4, p.At(0, y));
    std::copy_n(blue, 4, p.At(1, y));
  }
  const Picture out = ScaleByArea(p, 1, 1);
  EXPECT_EQ(out.At(0, 0)[0], 0);
  EXPECT_EQ(out.At(0, 0)[2], 255);
  EXPECT_EQ(out.At(0, 0)[3], 128);
}

TEST(ScaleByAreaTest, ColumnsAreFilteredLikeRows) {
  Picture p(1, 3);
  const uint8_t levels[3] = {0, 90, 180};
  for (int y = 0; y < 3; ++y) {
    uint8_t* px = p.At(0, y);
    px[0] = px[1] = px[2] = levels[y];
    px[3] = 255;
  }
  const Picture out = ScaleByArea(p, 1, 2);
  EXPECT_EQ(out.At(0, 0)[1], 30);
  EXPECT_EQ(out.At(0, 1)[1], 150);
}

TEST(ScaleByAreaTest, FitKeepsTheAspectInsideTheBox) {
  const struct {
    int w, h, boxW, boxH, fitW, fitH;
  } cases[] = {
      {1080, 1920, 270, 810, 270, 480},                                  // a portrait screenshot in a default cell
      {1920, 1080, 270, 810, 270, 152}, {100, 1000, 270, 810, 81, 810},  // too tall: the height decides
      {10, 10, 270, 810, 270, 270},                                      // small pictures grow to the width
      {5000, 1, 270, 810, 270, 1},                                       // never thinner than a pixel
      {0, 10, 270, 810, 1, 1},
  };
  for (const auto& c : cases) {
    const FitSize fit = FitInside(c.w, c.h, c.boxW, c.boxH);
    EXPECT_EQ(fit.width, c.fitW) << c.w << "x" << c.h;
    EXPECT_EQ(fit.height, c.fitH) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace contactsheet
