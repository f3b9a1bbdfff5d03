/*
 * Checks how captions are measured, shortened to a width and drawn into a picture, using a font
 * installed on the system. Without that font the tests are skipped, not failed.
 */
#include "tools/contactsheet/core/CaptionFont.h"

#include <gtest/gtest.h>

#include "tests/support/TestFonts.h"

namespace contactsheet {
namespace {

class CaptionFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = engine::testing::FindPackagedFont(engine::testing::kMainFontFile);
    if (path_.empty()) GTEST_SKIP() << "fonts-comfortaa is not installed";
  }
  std::string path_;
};

TEST_F(CaptionFontTest, LongCaptionsEndInAnEllipsisWithinTheWidth) {
  const CaptionFont font(path_, 18);
  ASSERT_TRUE(font.IsOpen()) << font.Error();
  const std::string name = "07-a-rather-long-screenshot-name-that-cannot-fit";
  // The exact width is the boundary: at full the name comes back unchanged, and at full - 1 it
  // must be shortened.
  const int full = font.Measure(name);
  EXPECT_EQ(font.Fit(name, full), name);
  for (const int width : {full - 1, full / 2, 40}) {
    const std::string fitted = font.Fit(name, width);
    EXPECT_LE(font.Measure(fitted), width) << fitted;
    // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared here and the
    // rest must be a prefix of the name.
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "\xE2\x80\xA6") << fitted;
    EXPECT_EQ(name.compare(0, fitted.size() - 3, fitted, 0, fitted.size() - 3), 0) << fitted;
  }
  EXPECT_GT(font.Measure("WWW"), font.Measure("iii"));
}

TEST_F(CaptionFontTest, DrawsDarkCoverageOnTheBaselineAndNothingWithoutAFont) {
  const CaptionFont font(path_, 20);
  ASSERT_TRUE(font.IsOpen());
  Picture target(120, 40);
  // Starts from white so that dark pixels can only come from Draw.
  std::fill(target.rgba.begin(), target.rgba.end(), uint8_t{255});
  font.Draw(target, 4, 30, "Hxg", {0, 0, 0});
  int dark = 0, above = 0, below = 0, maxX = 0;
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      // Faint edge pixels, with red at 100 or more, are not counted as ink.
      if (target.At(x, y)[0] >= 100) continue;
      ++dark;
      // Rows grow downwards from the baseline at 30, so the ascent is subtracted and the descent
      // added.
      above += y < 30 - font.Ascent();
      below += y >= 30 + font.Descent();
      maxX = std::max(maxX, x);
    }
  }
  EXPECT_GT(dark, 40);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);
  EXPECT_LE(maxX, 4 + font.Measure("Hxg"));

  const CaptionFont none("/nonexistent/font.ttf", 20);
  EXPECT_FALSE(none.IsOpen());
  EXPECT_FALSE(none.Error().empty());
  Picture untouched(10, 10);
  // Drawing without an open font must leave the picture equal to a fresh one.
  none.Draw(untouched, 0, 8, "H", {0, 0, 0});
  EXPECT_EQ(untouched.rgba, Picture(10, 10).rgba);
}

}  // namespace
}  // namespace contactsheet
