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
  // Clear texels at the edge carry their neighbours' colour, so filtering does not darken the rim.
  int rim = 0, dark = 0;  // dark: left black
  for (int y = y0 - 1; y <= y0 + e.height; ++y) {
    for (int x = x0 - 1; x <= x0 + e.width; ++x) {
      const Color32 p = page.Pixels()[y * 1024 + x];
      if (p.a != 0) continue;
      bool nextToInk = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0) nextToInk = nextToInk || page.Pixels()[ny * 1024 + nx].a > 0;
      }
      if (!nextToInk) continue;
      ++rim;
      dark += p.r + p.g + p.b == 0;
    }
  }
  EXPECT_GT(rim, 20);
  EXPECT_EQ(dark, 0);
}

TEST_F(GlyphAtlasTest, EvictsStaleSizesBeforeGrowing) {
  GlyphAtlasOptions o;
  o.pageSize = 128;
  o.maxPages = 2;
  o.staleFrames = 10;
  GlyphAtlas atlas(o);
  // Emoji near 40 pixels are all about 50 square: four fill two shelves of a 128 page, and the 30 rows
  // left are too low for another shelf.
  const std::u32string faces = U"\U0001F600\U0001F601\U0001F602\U0001F603";
  auto fill = [&](int bucket) {
    atlas.BeginUse();
    int placed = 0;
    for (char32_t c : faces) placed += atlas.Get(EmojiFont(), EmojiFont().GlyphIndex(c), bucket).page >= 0;
    return placed;
  };
  EXPECT_EQ(fill(40), 4);
  ASSERT_EQ(atlas.Pages().size(), 1u);
  const uint64_t epoch = atlas.Epoch();
  // Long unused, size 40 makes way for size 41 on the same page.
  for (int i = 0; i < 11; ++i) atlas.NextFrame();
  EXPECT_EQ(fill(41), 4);
  EXPECT_EQ(atlas.Pages().size(), 1u);
  EXPECT_GT(atlas.Epoch(), epoch);
  EXPECT_EQ(atlas.EvictedSizes(), 1u);
  // Size 41 was used lately: size 39 gets a second page instead of evicting it.
  atlas.NextFrame();
  EXPECT_EQ(fill(39), 4);
  EXPECT_EQ(atlas.Pages().size(), 2u);
  EXPECT_EQ(atlas.EvictedSizes(), 1u);
  // No page left to add: the least recently used size (41) goes, not 39.
  atlas.NextFrame();
  EXPECT_EQ(fill(38), 4);
  EXPECT_EQ(atlas.Pages().size(), 2u);
  EXPECT_EQ(atlas.EvictedSizes(), 2u);
  const size_t count = atlas.GlyphCount();
  atlas.BeginUse();
  EXPECT_GE(atlas.Get(EmojiFont(), EmojiFont().GlyphIndex(faces[0]), 39).page, 0);
  EXPECT_EQ(atlas.GlyphCount(), count) << "size 39 stayed";
  // Size 41 is gone, and in this frame nothing may make room for it again.
  EXPECT_EQ(atlas.Get(EmojiFont(), EmojiFont().GlyphIndex(faces[0]), 41).page, -1);
  EXPECT_EQ(atlas.EvictedSizes(), 2u);
  atlas.NextFrame();
  atlas.BeginUse();
  EXPECT_GE(atlas.Get(EmojiFont(), EmojiFont().GlyphIndex(faces[0]), 41).page, 0);
  EXPECT_EQ(atlas.EvictedSizes(), 3u);
}

TEST_F(GlyphAtlasTest, ASizeIsStaleAfter120Frames) {
  const std::u32string faces = U"\U0001F600\U0001F601\U0001F602\U0001F603";
  for (const auto& [idle, pages] : {std::pair{119, 2u}, {120, 1u}}) {
    GlyphAtlasOptions o;
    o.pageSize = 128;  // two sizes of these four emoji do not share a page
    GlyphAtlas atlas(o);
    for (int bucket : {40, 41}) {
      atlas.BeginUse();
      for (char32_t c : faces) EXPECT_GE(atlas.Get(EmojiFont(), EmojiFont().GlyphIndex(c), bucket).page, 0);
      for (int i = 0; bucket == 40 && i < idle; ++i) atlas.NextFrame();
    }
    EXPECT_EQ(atlas.Pages().size(), pages) << "idle for " << idle << " frames";
  }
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
  EXPECT_TRUE(atlas.Get(MainFont(), Glyph('V'), 41).noRoom);
  EXPECT_FALSE(atlas.Get(MainFont(), Glyph(' '), 41).noRoom) << "no ink is not no room";
  EXPECT_EQ(atlas.EvictedSizes(), 0u);
  EXPECT_EQ(atlas.Get(MainFont(), Glyph('W'), 40).uvMin, first.uvMin);
}

TEST_F(GlyphAtlasTest, ALayoutMissingGlyphsIsNotCachedAndFillsInLater) {
  GlyphAtlasOptions o;
  o.pageSize = 64;
  o.maxPages = 1;
  GlyphAtlas atlas(o);
  const TextLayoutResult big = LayoutText(MainFont(), atlas, "WWWW", {}, {2000, 100}, 1);  // fills the page
  const TextLayoutResult small = LayoutText(MainFont(), atlas, "ABC", {}, {2000, 100}, 0.5f);
  EXPECT_LT(small.glyphs.size(), 3u);
  const uint64_t hits = atlas.LayoutCache().Hits();
  atlas.NextFrame();  // the big text is not drawn any more; its size may go
  const TextLayoutResult again = LayoutText(MainFont(), atlas, "ABC", {}, {2000, 100}, 0.5f);
  EXPECT_EQ(atlas.LayoutCache().Hits(), hits);
  EXPECT_EQ(again.glyphs.size(), 3u);
  EXPECT_GT(big.glyphs.size(), 0u);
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
