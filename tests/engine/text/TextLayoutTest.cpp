/*
 * Tests text layout from string to positioned quads: wrapping, line height, best fit, alignment,
 * pixel snapping, caching and limits on bad input. Most tests call the fixture's helper, which
 * lays text out with the main face and the fixture's atlas. Where possible the expected values
 * come from measured one-line widths rather than fixed numbers, so they follow the font's own
 * metrics. The atlas also holds the layout cache, so layouts within one test can be served from
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/TextLayout.h"
#include "tests/engine/text/ShippedFontsFixture.h"

namespace engine::testing {
namespace {

class TextLayoutTest : public ShippedFontsTest {
 protected:
  TextLayoutResult Layout(std::string_view text, const TextStyle& style, Vec2 box, float scale = 1) {
    return LayoutText(MainFont(), atlas_, text, style, box, scale);
  }
  // Width of the text on one line, without wrapping.
  float OneLineWidth(std::string_view text, float size = 44) {
    // The box is far wider than the test strings and wrapping is off, so the reported width is
    // that of the text itself at scale 1.
    TextStyle s;
    s.size = size;
    s.wrap = false;
    return Layout(text, s, {100000, 100000}).size.x;
  }
  GlyphAtlas atlas_;
};

TEST_F(TextLayoutTest, WrapsOnWordBoundariesAndBreaksLongWords) {
  const std::string text = "Download pack";
  const float whole = OneLineWidth(text), first = OneLineWidth("Download"), last = OneLineWidth("pack");
  // The space has a width of its own, so a box of whole - 1 still has room for the first word and
  // the break falls between the words.
  ASSERT_GT(whole, first + last);
  struct Case {
    float width;
    int lines;
    // Counts quads, and spaces have none: the 13 characters of the text give 12.
    size_t firstLineGlyphs;
  };
  const Case cases[] = {
      {whole + 1, 1, 12},
      {whole - 1, 2, 8},                          // "Download " / "pack"
      {first + 0.5f, 2, 8},                       // the space hangs off the first line
      {first - 1, 2, 7},                          // "Download" itself no longer fits: "Downloa" / "d pack"
      {0, static_cast<int>(text.size()) - 1, 1},  // one cluster a line, the space hanging off "d"
  };
  for (const Case& c : cases) {
    const TextLayoutResult r = Layout(text, {}, {c.width, 1000});
    EXPECT_EQ(r.lineCount, c.lines) << "box width " << c.width;
    const float lineHeight = 44 * 1.25f;
    // A quad belongs to the first line when its vertical middle lies in the top 44 * 1.25 = 55
    // units.
    const size_t onFirst = std::count_if(r.glyphs.begin(), r.glyphs.end(),
                                         [&](const GlyphQuad& q) { return (q.min.y + q.max.y) / 2 < lineHeight; });
    EXPECT_EQ(onFirst, c.firstLineGlyphs) << "box width " << c.width;
    // Narrower boxes are left out: at width 0 a line still takes one cluster, so it must stick
    // out.
    if (c.width > first) {
      EXPECT_LE(r.size.x, c.width + 0.01f);
      for (const GlyphQuad& q : r.glyphs) EXPECT_LE(q.max.x, c.width + 2) << "box width " << c.width;
    }
  }
  TextStyle noWrap;
  noWrap.wrap = false;
  const TextLayoutResult r = Layout(text, noWrap, {first, 1000});
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_TRUE(r.overflowed);
  // The blank line between "two" and "four" counts as a line.
  EXPECT_EQ(Layout("one\ntwo\n\nfour", noWrap, {1000, 1000}).lineCount, 4);
}

TEST_F(TextLayoutTest, LineHeightIsSizeTimesSpacing) {
  struct Case {
    float size, spacing;
    int lines;
  };
  const Case cases[] = {{44, 1.25f, 1}, {44, 1.25f, 3}, {30, 1.f, 2}, {60, 1.5f, 4}};
  for (const Case& c : cases) {
    TextStyle s;
    s.size = c.size;
    s.lineSpacing = c.spacing;
    std::string text = "Line";
    for (int i = 1; i < c.lines; ++i) text += "\nLine";
    const TextLayoutResult r = Layout(text, s, {1000, 1000});
    EXPECT_EQ(r.lineCount, c.lines);
    // For example, 4 lines of size 60 at spacing 1.5 are 360 high.
    EXPECT_FLOAT_EQ(r.size.y, c.lines * c.size * c.spacing);
    // Baselines (the bottom of "L") step by the same amount.
    std::vector<float> bottoms;
    for (const GlyphQuad& q : r.glyphs) bottoms.push_back(q.max.y);
    // Each "Line" gives four quads and the newline none, so index i * 4 is the "L" of line i. The
    // tolerance of 1 leaves room for quads being snapped to whole pixels.
    for (int i = 1; i < c.lines; ++i) {
      EXPECT_NEAR(bottoms[i * 4] - bottoms[(i - 1) * 4], c.size * c.spacing, 1.f) << c.size << " x " << c.spacing;
    }
  }
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  const std::string text = "Turn the puzzle any way you like until the picture comes together";
  struct Case {
    Vec2 box;
    float min, max;
  };
  // In the 300 x 60 box a line at size 30 is 30 * 1.25 = 37.5 high, so only one line has room and
  // the text needs more.
  const Case cases[] = {
      {{900, 300}, 30, 72},  {{900, 120}, 30, 72},       {{500, 500}, 30, 72},
      {{2000, 200}, 30, 72}, {{300, 60}, 30, 72},  // nothing fits: the minimum, marked overflowed
      {{800, 400}, 20, 40},  {{640, 200}, 33.5f, 60.5f},
  };
  for (const Case& c : cases) {
    TextStyle s;
    s.bestFit = true;
    s.minSize = c.min;
    s.maxSize = c.max;
    const TextLayoutResult r = Layout(text, s, c.box);
    SCOPED_TRACE(::testing::Message() << c.box.x << "x" << c.box.y << " in [" << c.min << ", " << c.max << "]");
    // Best fit picks whole sizes only, so the range 33.5 to 60.5 means 34 to 60.
    const float lo = std::ceil(c.min), hi = std::floor(c.max);
    ASSERT_GE(r.fontSize, lo);
    ASSERT_LE(r.fontSize, hi);
    TextStyle fixed;
    // Fits: inside the box, and every line ends at a word boundary (no word wider than the box).
    auto fits = [&](float size) {
      fixed.size = size;
      const TextLayoutResult t = Layout(text, fixed, c.box);
      float widestWord = 0;
      for (const char* word :
           {"Turn", "the", "puzzle", "any", "way", "you", "like", "until", "picture", "comes", "together"}) {
        widestWord = std::max(widestWord, OneLineWidth(word, size));
      }
      return !t.overflowed && widestWord <= c.box.x;
    };
    // If the lowest size fails, no larger one is tried; the result must be that size with the
    // overflow reported.
    if (!fits(lo)) {
      EXPECT_EQ(r.fontSize, lo);
      EXPECT_TRUE(r.overflowed);
      continue;
    }
    EXPECT_FALSE(r.overflowed);
    EXPECT_TRUE(fits(r.fontSize));
    // One size up must fail, or the result was not the largest. At the top of the range there is
    // no larger size to try.
    if (r.fontSize < hi) {
      EXPECT_FALSE(fits(r.fontSize + 1));
    }
    EXPECT_LE(r.size.y, c.box.y + 0.01f);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksRatherThanBreakAWord) {
  // Two lines of room, but "Continue" is wider than the box at the largest size: breaking it would fit the
  // box, a smaller size keeps it whole.
  const float at50 = OneLineWidth("Continue", 50), at51 = OneLineWidth("Continue", 51);
  // The box width below is midway between these two, so it holds the word whole at 50 but not at
  // 51.
  ASSERT_LT(at50, at51);
  TextStyle s;
  s.bestFit = true;
  s.minSize = 30;
  s.maxSize = 72;
  // Height is no limit here: even at 72 two lines take 2 * 72 * 1.25 = 180 of the 200, so only the
  // rule against breaking words can bring the size down to 50.
  const TextLayoutResult r = Layout("Continue", s, {(at50 + at51) / 2, 200});
  EXPECT_EQ(r.fontSize, 50);
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_FALSE(r.overflowed);
  // When even the smallest size needs a break, the word is broken at the smallest size.
  const float at30 = OneLineWidth("Continue", 30);
  const TextLayoutResult tight = Layout("Continue", s, {at30 - 5, 200});
  EXPECT_EQ(tight.fontSize, 30);
  EXPECT_EQ(tight.lineCount, 2);
  EXPECT_FALSE(tight.overflowed);
}

TEST_F(TextLayoutTest, AlignsInTheBox) {
  const Vec2 box{600, 300};
  // The default style aligns top left, so this layout is the origin from which the shifts are
  // measured.
  const TextLayoutResult ref = Layout("Hello", {}, box);
  ASSERT_FALSE(ref.glyphs.empty());
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float dx, dy;  // shift from top-left, as a fraction of the free space
  };
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
      {HorizontalAlign::Center, VerticalAlign::Top, .5f, 0},
      {HorizontalAlign::Right, VerticalAlign::Top, 1, 0},
      {HorizontalAlign::Left, VerticalAlign::Middle, 0, .5f},
      {HorizontalAlign::Center, VerticalAlign::Middle, .5f, .5f},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 1, 1},
      {HorizontalAlign::Left, VerticalAlign::Bottom, 0, 1},
  };
  for (const Case& c : cases) {
    TextStyle s;
    s.align = {c.h, c.v};
    const TextLayoutResult r = Layout("Hello", s, box);
    ASSERT_EQ(r.glyphs.size(), ref.glyphs.size());
    // Free space is the box less the text: centring moves each quad by half of it, right or bottom
    // alignment by all of it.
    const float wantX = (box.x - ref.size.x) * c.dx, wantY = (box.y - ref.size.y) * c.dy;
    for (size_t i = 0; i < r.glyphs.size(); ++i) {
      EXPECT_NEAR(r.glyphs[i].min.x - ref.glyphs[i].min.x, wantX, 1.f) << int(c.h) << "," << int(c.v);
      EXPECT_NEAR(r.glyphs[i].min.y - ref.glyphs[i].min.y, wantY, 1.f) << int(c.h) << "," << int(c.v);
    }
  }
  // Each line of a paragraph is centred on its own width.
  TextStyle centred;
  centred.align.horizontal = HorizontalAlign::Center;
  const TextLayoutResult two = Layout("Hello\nHi", centred, box);
  // Quads 0 to 4 are "Hello", so quad 5 is the "H" of "Hi". Both lines start with the same letter,
  // so its side bearing cancels out of the difference.
  const float wideLeft = two.glyphs.front().min.x, narrowLeft = two.glyphs[5].min.x;
  EXPECT_NEAR(narrowLeft - wideLeft, (OneLineWidth("Hello") - OneLineWidth("Hi")) / 2, 1.5f);
}

TEST_F(TextLayoutTest, QuadsSitOnWholeDevicePixels) {
  for (float scale : {0.5f, 1.f, 2.f, 0.75f}) {
    TextStyle s;
    s.size = 40;
    const TextLayoutResult r = Layout("Crisp Текст", s, {1000, 200}, scale);
    ASSERT_FALSE(r.glyphs.empty());
    // The scales give 20, 40, 80 and 30 pixels, each a bucket of its own. A size between buckets
    // would be drawn from a resized bitmap, and the texel check below would not hold.
    const int bucket = GlyphAtlas::SizeBucket(40 * scale);
    ASSERT_EQ(static_cast<float>(bucket), 40 * scale) << "pick sizes that need no bucket scaling";
    for (const GlyphQuad& q : r.glyphs) {
      // Quads are in layout units; multiplying by the scale gives device pixels.
      for (float v : {q.min.x * scale, q.min.y * scale, q.max.x * scale, q.max.y * scale}) {
        EXPECT_NEAR(v, std::round(v), 1e-3f) << "scale " << scale;
      }
      // One atlas texel per device pixel.
      const float texelsX = (q.uvMax.x - q.uvMin.x) * 1024, texelsY = (q.uvMax.y - q.uvMin.y) * 1024;
      EXPECT_NEAR((q.max.x - q.min.x) * scale, texelsX, 1e-2f);
      EXPECT_NEAR((q.max.y - q.min.y) * scale, texelsY, 1e-2f);
    }
  }
}

TEST_F(TextLayoutTest, RepeatedLayoutComesFromTheCache) {
  const TextLayoutResult a = Layout("Well done!", {}, {500, 100});
  const uint64_t hits = atlas_.LayoutCache().Hits();
  const size_t glyphs = atlas_.GlyphCount();
  const TextLayoutResult b = Layout("Well done!", {}, {500, 100});
  // The second call adds one hit and no glyphs, and its quads match the first.
  EXPECT_EQ(atlas_.LayoutCache().Hits(), hits + 1);
  EXPECT_EQ(atlas_.GlyphCount(), glyphs);
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
  for (size_t i = 0; i < a.glyphs.size(); ++i) EXPECT_EQ(a.glyphs[i].min, b.glyphs[i].min);
  // Any change of the key lays out anew.
  Layout("Well done!", {}, {501, 100});
  // Box width, scale and line spacing are changed one at a time, and the hit count must not move
  // for any of them.
  Layout("Well done!", {}, {500, 100}, 2);
  TextStyle other;
  other.lineSpacing = 1.3f;
  Layout("Well done!", other, {500, 100});
  EXPECT_EQ(atlas_.LayoutCache().Hits(), hits + 1);
}

TEST_F(TextLayoutTest, HugeAndBrokenInputsStayBounded) {
  std::string huge;
  for (int i = 0; i < 200000; ++i) huge += "ab ";
  TextLayoutResult r = Layout(huge, {}, {1000, 1000});
  EXPECT_TRUE(r.truncated);
  // No byte yields more than one quad here, so the byte limit bounds the quads too.
  EXPECT_LE(r.glyphs.size(), kMaxLayoutTextBytes);
  EXPECT_TRUE(r.overflowed);

  // 16 KiB is taken whole, a byte more is cut.
  EXPECT_FALSE(Layout(std::string(16 * 1024, 'x'), {}, {1000, 1000}).truncated);
  EXPECT_TRUE(Layout(std::string(16 * 1024 + 1, 'x'), {}, {1000, 1000}).truncated);

  const std::string longWord(kMaxLayoutTextBytes, 'W');
  r = Layout(longWord, {}, {50, 50});
  EXPECT_FALSE(r.truncated);
  // A word with no break points in a narrow box is the worst case for line count: on average at
  // most two letters share a line.
  EXPECT_GE(r.lineCount, static_cast<int>(kMaxLayoutTextBytes) / 2);

  const float nan = std::nanf("");
  // The size is not a number, the spacing is negative and the best-fit range is upside down, so
  // both sizing modes get unusable values.
  TextStyle bad;
  bad.size = nan;
  bad.lineSpacing = -3;
  bad.minSize = 1e9f;
  bad.maxSize = -1;
  for (const Vec2& box : {Vec2{nan, nan}, Vec2{-10, -10}, Vec2{1e30f, 1e30f}}) {
    for (float scale : {0.f, nan, -1.f, 1e9f}) {
      r = Layout("Hi \xFF\xFE there", bad, box, scale);
      EXPECT_GE(r.lineCount, 1);
      for (const GlyphQuad& q : r.glyphs) {
        EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y));
        // A glyph without a place in the atlas has page -1 and must not become a quad.
        EXPECT_GE(q.page, 0);
      }
      // Flipping between the two calls runs both modes: the broken text has best fit off at scales
      // 0 and -1 and on at the others, and "Hi" the reverse. Four flips per box bring it back to
      // off.
      bad.bestFit = !bad.bestFit;
      r = Layout("Hi", bad, box, scale);
      EXPECT_GE(r.fontSize, kMinTextSize);
      EXPECT_LE(r.fontSize, kMaxTextSize);
    }
  }
}

TEST_F(TextLayoutTest, AFallbackAddedDownTheChainLaysOutAnew) {
  std::string why;
  // These are fresh fonts because adding a fallback changes the face, and the fixture's font is
  // shared by the whole suite.
  auto head = LoadPackagedFont(kMainFontFile, why);
  auto middle = LoadPackagedFont(kMainFontFile, why);
  auto emoji = LoadPackagedFont(kEmojiFontFile, why);
  ASSERT_TRUE(head && middle && emoji) << why;
  head->AddFallback(middle);
  const std::string text = "Hi \U0001F600";
  const TextLayoutResult before = LayoutText(*head, atlas_, text, {}, {1000, 100}, 1);
  EXPECT_FALSE(before.glyphs.back().colored);  // the main face's "missing" glyph
  // The emoji face is added to the middle font, not to the head that is passed to layout. Text,
  // style, box and scale stay the same, so a cache that looked only at the head's own list would
  // return the old result.
  middle->AddFallback(emoji);
  const TextLayoutResult after = LayoutText(*head, atlas_, text, {}, {1000, 100}, 1);
  EXPECT_TRUE(after.glyphs.back().colored);
}

TEST_F(TextLayoutTest, EmptyTextIsOneEmptyLine) {
  const TextLayoutResult r = Layout("", {}, {100, 100});
  EXPECT_TRUE(r.glyphs.empty());
  // Callers can count on at least one line even when there is nothing to draw.
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_FALSE(r.overflowed);
}

}  // namespace
}  // namespace engine::testing
