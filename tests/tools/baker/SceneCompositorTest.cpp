/*
 * Checks that a scene description turns into the right pixels, first through ComposeScene and then
 * through BakeScene on a scene file. Backdrop builds a 128 px tile of sky over sea, the tests vary
 * its shape or band, and ExpectPixel compares chosen points with known colours. The first two
 * tests draw no subject and run without an emoji font; the last two need one and skip themselves
 * when it cannot be opened.
 */
#include "tools/baker/core/SceneCompositor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "game/bake/TriangleRaster.h"

namespace baker {
namespace {

// The sea fills the bottom quarter: 0.75 of 128 puts its top at row 96, so row 40 is sky and row
// 110 sea.
SceneDescription Backdrop(BackdropShape shape) {
  SceneDescription s;
  s.size = 128;
  s.shape = shape;
  const uint8_t sky[4] = {200, 230, 255, 255};
  std::copy_n(sky, 4, s.backdrop);
  SceneBand sea;
  const uint8_t blue[4] = {40, 120, 220, 255};
  std::copy_n(blue, 4, sea.rgba);
  sea.from = 0.75f;
  sea.to = 1.f;
  s.bands.push_back(sea);
  return s;
}

void ExpectPixel(const Image& img, int x, int y, std::array<int, 4> rgba, int tolerance = 0) {
  SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(img.At(x, y)[k], rgba[k], tolerance) << "channel " << k;
}

TEST(SceneCompositorTest, BackdropShapesAndBands) {
  const EmojiSource font;  // no subject drawn: the font is not needed
  struct Case {
    BackdropShape shape;
    bool cornerClear;  // (1, 1) outside the shape
    bool edgeClear;    // (12, 12): inside the rounded corner, outside the circle
  };
  // Two points tell the three shapes apart. The centre of pixel (12, 12) lies about 72.8 px from
  // the middle of the tile, beyond a 64 px radius, so the circle leaves it clear while the rounded
  // corner already covers it.
  for (const Case c : {Case{BackdropShape::Circle, true, true}, Case{BackdropShape::Rounded, true, false},
                       Case{BackdropShape::Square, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    SceneDescription s = Backdrop(c.shape);
    s.subjects.clear();
    const std::optional<Image> img = ComposeScene(s, font);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 128);
    ExpectPixel(*img, 64, 40, {200, 230, 255, 255});
    ExpectPixel(*img, 64, 110, {40, 120, 220, 255});
    EXPECT_EQ(img->At(1, 1)[3], c.cornerClear ? 0 : 255);
    EXPECT_EQ(img->At(12, 12)[3], c.edgeClear ? 0 : 255);
  }
  // The circle's rim is smooth: some pixel along the row through its middle is part covered.
  SceneDescription circle = Backdrop(BackdropShape::Circle);
  const std::optional<Image> img = ComposeScene(circle, font);
  ASSERT_TRUE(img);
  bool partial = false;
  // A circle of radius 64 centred in the tile meets row 40 near x = 4.5, so columns 0 to 7 are
  // enough to find a partly covered pixel.
  for (int x = 0; x < 8; ++x) partial = partial || (img->At(x, 40)[3] > 0 && img->At(x, 40)[3] < 255);
  EXPECT_TRUE(partial);
}

TEST(SceneCompositorTest, WavesRaiseAndLowerTheBandsTop) {
  const EmojiSource font;
  SceneDescription s = Backdrop(BackdropShape::Square);
  s.bands[0].from = 0.5f;
  s.bands[0].wave = 0.1f;
  s.bands[0].waves = 1.f;  // the top lies lowest a quarter across (0.6), highest three quarters across (0.4)
  const std::optional<Image> img = ComposeScene(s, font);
  ASSERT_TRUE(img);
  // Row 0.55: sea where the top dips (u = 3/4, top at 0.4), sky where it rises to 0.6 (u = 1/4).
  ExpectPixel(*img, 96, 70, {40, 120, 220, 255});
  ExpectPixel(*img, 32, 70, {200, 230, 255, 255});
}

TEST(SceneCompositorTest, SubjectsLandWhereTheyArePlacedAndFlip) {
  const EmojiSource font;
  if (!font.IsOpen()) GTEST_SKIP() << "no emoji font";
  SceneDescription s;
  s.size = 256;
  s.shape = BackdropShape::Square;
  const uint8_t white[4] = {255, 255, 255, 255};
  std::copy_n(white, 4, s.backdrop);
  // Centre 0.25 of 256 is 64 and size 0.4 is 102.4 px, so the box runs from about 12.8 to 115.2
  // both ways. The windows counted below follow from these numbers and must move with them.
  s.subjects.push_back({0x1F34E, 0.25f, 0.25f, 0.4f, false});  // an apple, top left
  const std::optional<Image> img = ComposeScene(s, font);
  ASSERT_TRUE(img);
  auto changed = [](const Image& im, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += im.At(x, y)[0] != 255 || im.At(x, y)[1] != 255 || im.At(x, y)[2] != 255;
    }
    return n;
  };
  EXPECT_GT(changed(*img, 12, 12, 116, 116), 4000) << "the apple covers most of its box";
  EXPECT_EQ(changed(*img, 140, 0, 256, 256), 0) << "nothing right of the apple's box";
  EXPECT_EQ(changed(*img, 0, 140, 256, 256), 0) << "nothing below it";
  // Red dominates the apple's middle.
  const uint8_t* mid = img->At(64, 70);
  EXPECT_GT(mid[0], mid[1] + 60);

  // Flipped, the apple's box holds its mirror image.
  s.subjects[0].flip = true;
  const std::optional<Image> flipped = ComposeScene(s, font);
  ASSERT_TRUE(flipped);
  int same = 0, total = 0;
  // The box is centred on x = 64, so column x mirrors to 127 - x: 14 pairs with 113. A pixel
  // matches when its three channel differences add up to less than 24, and more than 9000 of the
  // 10000 must match.
  for (int y = 14; y < 114; ++y) {
    for (int x = 14; x < 114; ++x) {
      const uint8_t* a = img->At(x, y);
      const uint8_t* b = flipped->At(128 - 1 - x, y);
      same += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
      ++total;
    }
  }
  EXPECT_GT(same, total * 9 / 10);
  EXPECT_LT(changed(*flipped, 140, 0, 256, 256), 1);

  engine::ScopedLogCapture cap;
  // U+E000 is a private-use code point. A subject without a glyph must fail the whole composition,
  // not just be left out.
  s.subjects[0].codepoint = 0xE000;
  EXPECT_FALSE(ComposeScene(s, font));
  EXPECT_TRUE(cap->Contains("no emoji glyph", engine::LogLevel::Error));
}

TEST(SceneCompositorTest, BakesASceneFileIntoOnePuzzle) {
  const EmojiSource font;
  if (!font.IsOpen()) GTEST_SKIP() << "no emoji font";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vantora_scene_" + std::to_string(::getpid()) + ".scene.json");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // BakeScene opens it.
  std::ofstream(path) << R"({"size": 256, "backdrop": {"shape": "circle", "colour": "#CFEAFF",
      "bands": [{"colour": "#3F8FD8", "from": 0.66, "to": 1}]},
      "subjects": [{"emoji": "26F5", "at": [0.55, 0.55], "size": 0.5}, {"emoji": "2601", "at": [0.3, 0.25], "size": 0.3}]})";
  BakeOptions options;
  options.targetTriangles = 700;
  const std::optional<BakedFile> f = BakeScene(font, path.string(), options, "sailing", "scenes/sailing.scene.json");
  // Removed ahead of the assertions, so a failed ASSERT does not leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->sourceKind, "scene");
  EXPECT_EQ(f->sourceRef, "scenes/sailing.scene.json");
  EXPECT_NEAR(static_cast<int>(f->pieces.size()), 700, 70);
  // The flat picture is the backdrop's disc: sky above, sea below, nothing in the corners.
  Image tile(110, 110);
  DrawPicture(tile, f->Picture(), 0, 0, 110);
  EXPECT_EQ(tile.At(2, 2)[3], 0);
  EXPECT_EQ(tile.At(107, 107)[3], 0);
  // In scene fractions the boat's box spans 0.3 to 0.8 and the cloud's ends at x = 0.45. (55, 100)
  // is about 0.91 down, below the boat, and (90, 30) about 0.82 across, right of both, so these
  // samples read the backdrop alone.
  const uint8_t* sea = tile.At(55, 100);
  EXPECT_GT(sea[2], sea[0] + 80) << "blue";
  const uint8_t* sky = tile.At(90, 30);
  EXPECT_GT(sky[2], 200);
  EXPECT_GT(sky[0], 160);

  engine::ScopedLogCapture cap;
  EXPECT_FALSE(BakeScene(font, "/nonexistent/x.scene.json", options, "x", "x"));
  EXPECT_TRUE(cap->Contains("cannot read the scene", engine::LogLevel::Error));
}

}  // namespace
}  // namespace baker
