// A notched phone's insets, as the page reports them in window units, made the safe rect the interface lays
// out in: scaled to pixels, origin at the bottom-left, never past the screen.
#include "engine/host/ScreenInsets.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct InsetCase {
  const char* name;
  int width, height;
  Vec4 insets;  // left, bottom, right, top
  float scale;
  Vec4 expected;  // x, y, width, height
};

class ScreenInsetsTest : public ::testing::TestWithParam<InsetCase> {};

TEST_P(ScreenInsetsTest, GivesTheRectClearOfTheCutOuts) {
  const InsetCase& c = GetParam();
  const Vec4 r = SafeAreaFromInsets(c.width, c.height, c.insets, c.scale);
  EXPECT_FLOAT_EQ(r.x, c.expected.x);
  EXPECT_FLOAT_EQ(r.y, c.expected.y);
  EXPECT_FLOAT_EQ(r.z, c.expected.z);
  EXPECT_FLOAT_EQ(r.w, c.expected.w);
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenInsetsTest,
                         ::testing::Values(
                             // No cut-outs: the zero rect, which ScreenInfo reads as the whole screen.
                             InsetCase{"None", 1080, 1920, {0, 0, 0, 0}, 2.f, {0, 0, 0, 0}},
                             // Portrait notch 44 and home bar 34 (CSS pixels) at 3 pixels each.
                             InsetCase{"PortraitNotch", 1170, 2532, {0, 34, 0, 44}, 3.f, {0, 102, 1170, 2298}},
                             // The same phone turned: the notch moves to the left side, the bar stays at the bottom.
                             InsetCase{"TurnedLeft", 2532, 1170, {44, 21, 44, 0}, 3.f, {132, 63, 2268, 1107}},
                             // A page reporting nonsense (negative) is read as no inset on that side.
                             InsetCase{"NegativeIgnored", 540, 960, {-5, 0, 0, 10}, 1.f, {0, 0, 540, 950}},
                             // Insets wider than the screen leave one pixel, never a negative size.
                             InsetCase{"LargerThanTheScreen", 100, 200, {80, 150, 80, 150}, 1.f, {80, 150, 1, 1}}),
                         [](const ::testing::TestParamInfo<InsetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
