#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "tests/engine/text/ShippedFontsFixture.h"

namespace engine::testing {
namespace {

TEST(GlyphAtlasBucketTest, Table) {
  const std::pair<float, int> cases[] = {
      {-5, 1},      {0.2f, 1},  {1, 1},      {20.4f, 20}, {20.6f, 21}, {48, 48},
      {48.6f, 48},  {49, 50},   {51.2f, 52}, {95, 96},    {96, 96},    {97, 96},
      {98.1f, 100}, {250, 252}, {256, 256},  {300, 256},  {1e9f, 256}, {std::nanf(""), 1},
  };
  for (const auto& [px, bucket] : cases) EXPECT_EQ(GlyphAtlas::SizeBucket(px), bucket) << px;
}

class GlyphAtlasTest : public ShippedFontsTest {
 protected:
  uint32_t Glyph(char32_t c) { return MainFont().GlyphIndex(c); }
};

TEST_F(GlyphAtlasTest, PacksAGlyphOnceAndQueuesOnlyItsRectangle) {
  GlyphAtlas atlas;
  const AtlasGlyph a = atlas.Get(MainFont(), Glyph('A'), 40);
  ASSERT_EQ(a.page, 0);
  EXPECT_FALSE(a.colored);
  const Texture2D& page = *atlas.Pages()[0];
  // One pixel of padding round the bitmap, nothing else of the page.
  EXPECT_EQ(page.PendingRegion(), (PixelRect{0, 0, a.width + 2, a.height + 2}));
  EXPECT_FLOAT_EQ(a.uvMin.x, 1.f / 1024);
  EXPECT_FLOAT_EQ(a.uvMax.y, (1.f + a.height) / 1024);

  const AtlasGlyph again = atlas.Get(MainFont(), Glyph('A'), 40);
  EXPECT_EQ(again.uvMin, a.uvMin);
  EXPECT_EQ(atlas.GlyphCount(), 1u);
  const AtlasGlyph b = atlas.Get(MainFont(), Glyph('B'), 40);
  EXPECT_EQ(b.uvMin.y, a.uvMin.y) << "same size, same shelf";
  EXPECT_GT(b.uvMin.x, a.uvMax.x);
  const PixelRect dirty = page.PendingRegion();
  EXPECT_EQ(dirty.h, std::max(a.height, b.height) + 2);
  EXPECT_EQ(dirty.w, a.width + b.width + 4);

  // White with coverage in alpha, and the padding left clear.
  bool ink = false;
  for (int y = 0; y < dirty.h; ++y) {
    for (int x = 0; x < dirty.w; ++x) {
      const Color32 p = page.Pixels()[y * 1024 + x];
      EXPECT_EQ(p.r, 255);
      EXPECT_EQ(p.g, 255);
      if (x == 0 || y == 0) {
        EXPECT_EQ(p.a, 0);
      }
      ink = ink || p.a == 255;
    }
  }
  EXPECT_TRUE(ink);
  // A different size is a different glyph.
  atlas.Get(MainFont(), Glyph('A'), 41);
  EXPECT_EQ(atlas.GlyphCount(), 3u);
}

TEST_F(GlyphAtlasTest, ColourGlyphsKeepTheirColourAndAreFlagged) {
  GlyphAtlas atlas;
  const AtlasGlyph e = atlas.Get(EmojiFont(), EmojiFont().GlyphIndex(U'\U0001F600'), 44);
  ASSERT_GE(e.page, 0);
  EXPECT_TRUE(e.colored);
  const Texture2D& page = *atlas.Pages()[e.page];
  int coloured = 0;
  const int x0 = static_cast<int>(std::lround(e.uvMin.x * 1024)), y0 = static_cast<int>(std::lround(e.uvMin.y * 1024));
  for (int y = y0; y < y0 + e.height; ++y) {
    for (int x = x0; x < x0 + e.width; ++x) {
      const Color32 p = page.Pixels()[y * 1024 + x];
      if (p.a > 200 && (std::abs(p.r - p.b) > 60 || std::abs(p.g - p.b) > 60)) ++coloured;
    }
  }
  EXPECT_GT(coloured, e.width * e.height / 4) << "the grinning face is mostly yellow";
}

TEST_F(GlyphAtlasTest, EvictsStaleSizesBeforeGrowing) {
  GlyphAtlasOptions o;
  o.pageSize = 128;
  o.maxPages = 2;
  o.staleFrames = 10;
  GlyphAtlas atlas(o);
  // At sizes near 30 these letters fill a 128 page's three shelves; what is left is too low for a shelf.
  const std::u32string letters = U"ABCDEFGHIJKLMNOPQR";
  auto fill = [&](int bucket, const std::u32string& text) {
    atlas.BeginUse();
    int placed = 0;
    for (char32_t c : text) placed += atlas.Get(MainFont(), Glyph(c), bucket).page >= 0;
    return placed;
  };
  EXPECT_EQ(fill(30, letters), 18);
  ASSERT_EQ(atlas.Pages().size(), 1u);
  const uint64_t epoch = atlas.Epoch();
  // Long unused, size 30 makes way for size 31 on the same page.
  for (int i = 0; i < 11; ++i) atlas.NextFrame();
  EXPECT_EQ(fill(31, letters), 18);
  EXPECT_EQ(atlas.Pages().size(), 1u);
  EXPECT_GT(atlas.Epoch(), epoch);
  EXPECT_EQ(atlas.EvictedSizes(), 1u);
  // Size 31 was used lately: size 29 gets a second page instead of evicting it.
  atlas.NextFrame();
  EXPECT_EQ(fill(29, letters), 18);
  EXPECT_EQ(atlas.Pages().size(), 2u);
  EXPECT_EQ(atlas.EvictedSizes(), 1u);
  // No page left to add: the least recently used size (31) goes, not 29.
  atlas.NextFrame();
  EXPECT_EQ(fill(28, letters), 18);
  EXPECT_EQ(atlas.Pages().size(), 2u);
  EXPECT_EQ(atlas.EvictedSizes(), 2u);
  const size_t count = atlas.GlyphCount();
  atlas.BeginUse();
  EXPECT_GE(atlas.Get(MainFont(), Glyph('A'), 29).page, 0);
  EXPECT_EQ(atlas.GlyphCount(), count) << "size 29 stayed";
  atlas.Get(MainFont(), Glyph('A'), 31);
  EXPECT_EQ(atlas.GlyphCount(), count + 1) << "size 31 was rasterised again";
}

TEST_F(GlyphAtlasTest, ASizeInUseThisFrameIsNeverEvicted) {
  GlyphAtlasOptions o;
  o.pageSize = 64;
  o.maxPages = 1;
  GlyphAtlas atlas(o);
  atlas.BeginUse();
  const AtlasGlyph first = atlas.Get(MainFont(), Glyph('W'), 40);
  ASSERT_GE(first.page, 0);
  int missing = 0;
  for (char32_t c : std::u32string(U"MNOPQRSTUV")) {
    atlas.BeginUse();  // another label in the same frame
    missing += atlas.Get(MainFont(), Glyph(c), 41).page < 0;
  }
  EXPECT_GT(missing, 0) << "the page is too small for both sizes";
  EXPECT_EQ(atlas.EvictedSizes(), 0u);
  EXPECT_EQ(atlas.Get(MainFont(), Glyph('W'), 40).uvMin, first.uvMin);
}

TEST_F(GlyphAtlasTest, AnEvictionMakesCachedLayoutsStale) {
  GlyphAtlasOptions o;
  o.pageSize = 128;
  o.maxPages = 1;
  o.staleFrames = 1;
  GlyphAtlas atlas(o);
  const TextLayoutResult before = LayoutText(MainFont(), atlas, "ABCDEFGHIJKLMNOP", {}, {2000, 100}, 0.7f);
  EXPECT_EQ(before.atlasEpoch, atlas.Epoch());
  atlas.NextFrame();
  atlas.NextFrame();
  LayoutText(MainFont(), atlas, "QRSTUVWXYZ", {}, {2000, 100}, 0.8f);
  ASSERT_GT(atlas.Epoch(), before.atlasEpoch);
  const uint64_t hits = atlas.LayoutCache().Hits();
  const TextLayoutResult after = LayoutText(MainFont(), atlas, "ABCDEFGHIJKLMNOP", {}, {2000, 100}, 0.7f);
  EXPECT_EQ(atlas.LayoutCache().Hits(), hits) << "laid out again, not served from the cache";
  EXPECT_EQ(after.atlasEpoch, atlas.Epoch());
}

}  // namespace
}  // namespace engine::testing
