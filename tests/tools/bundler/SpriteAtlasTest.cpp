/*
 * Packs small in-memory images and a temporary folder of SVGs into sprite atlases, then checks the
 * pixels, sprite records and error texts that come back. Pack takes images directly and
 * BleedColour recolours one image in place, while Build starts from a description file and draws
 * the SVGs beside it with an external program. Images count rows from the top but atlas textures
 * count them from the bottom, so the expected positions are flipped vertically. Failures are
 * recognised by a part of the error string, so rewording those messages breaks the tests.
 */
#include "tools/bundler/core/SpriteAtlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/render/Sprite.h"
#include "tests/support/BuiltProgram.h"

namespace bundler {
namespace {

namespace fs = std::filesystem;

baker::Image Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  baker::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Four bytes per pixel in the order red, green, blue, alpha, with row 0 at the top.
      uint8_t* p = img.At(x, y);
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  return img;
}

// A pixel of a built atlas in the bundle's bottom-up rows.
engine::Color32 At(const BuiltAtlas& atlas, int x, int y) {
  // The cast comes first so that the row offset is computed in size_t. There is no bounds check,
  // so x and y must lie inside the atlas.
  return atlas.texture.pixels[static_cast<size_t>(y) * atlas.texture.width + x];
}

TEST(SpriteAtlasTest, CellsSitWhereTheirSpritesSayWithTheirEdgesExtruded) {
  // A red sprite with a green top row (image rows run top down), and a blue one beside it.
  baker::Image red = Solid(10, 6, 255, 0, 0);
  // Only the green byte changes, so the top row becomes 255, 255, 0, which is the colour the
  // checks below look for.
  for (int x = 0; x < 10; ++x) red.At(x, 0)[1] = 255;
  // The four numbers after the image are the left, bottom, right and top borders. All four are
  // passed on in pixels, as the checks for 3, 1, 2 and 2 show.
  std::vector<SpriteSource> sources = {{"red", red, 3, 1, 2, 2}, {"blue", Solid(7, 7, 0, 0, 255), 0, 0, 0, 0}};
  std::string error;
  // The arguments after the sources are the pixels per unit, the padding around a sprite and the
  // largest atlas side.
  auto atlas = SpriteAtlas::Pack("atlas", sources, 2.f, 2, 256, error);
  ASSERT_TRUE(atlas) << error;
  ASSERT_EQ(atlas->sprites.size(), 2u);
  EXPECT_EQ(atlas->sprites[0].name, "blue");  // sorted by name
  const engine::SpriteData& r = atlas->sprites[1].data;
  EXPECT_EQ(r.texture, "atlas");
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(r.height, 6);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.bottom, 1);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.pixelsPerUnit, 2.f);
  EXPECT_TRUE(atlas->texture.smooth);
  // Inside: the bottom row is red, the top row green; rows are stored bottom up.
  EXPECT_EQ(At(*atlas, r.x, r.y), (engine::Color32{255, 0, 0, 255}));
  // The last column and row of a 10x6 sprite are 9 and 5, so image row 0 ends up at r.y + 5.
  EXPECT_EQ(At(*atlas, r.x + 9, r.y + 5), (engine::Color32{255, 255, 0, 255}));
  // The two padding pixels outside each edge repeat that edge; corners repeat the corner pixel.
  for (int d = 1; d <= 2; ++d) {
    // With d at 1 and 2 this reads the two columns left of the sprite. The right side starts from
    // its last column, 9, and the top from its last row, 5.
    EXPECT_EQ(At(*atlas, r.x - d, r.y + 2), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(*atlas, r.x + 9 + d, r.y + 2), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(*atlas, r.x + 4, r.y - d), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(*atlas, r.x + 4, r.y + 5 + d), (engine::Color32{255, 255, 0, 255}));
    EXPECT_EQ(At(*atlas, r.x - d, r.y + 5 + d), (engine::Color32{255, 255, 0, 255}));
  }
  // Beyond the padding nothing is drawn.
  EXPECT_EQ(At(*atlas, r.x + 4, r.y - 3).a, 0);
  const engine::SpriteData& b = atlas->sprites[0].data;
  // The middle of the 7x7 sprite, well away from its edges.
  EXPECT_EQ(At(*atlas, b.x + 3, b.y + 3), (engine::Color32{0, 0, 255, 255}));
}

TEST(SpriteAtlasTest, BadSpriteSetsAreErrors) {
  struct Case {
    const char* what;
    std::vector<SpriteSource> sources;
    const char* message;
  };
  // Both oversized border pairs add up to 9 on an 8 pixel side, 5 + 4 across and 4 + 5 upwards.
  // The huge sprite is 300 wide against the limit of 256 passed below.
  const std::vector<Case> cases = {
      {"borders wider than the sprite", {{"panel", Solid(8, 8, 255, 255, 255), 5, 0, 4, 0}}, "border of sprite panel"},
      {"borders taller than the sprite", {{"panel", Solid(8, 8, 255, 255, 255), 0, 4, 0, 5}}, "border of sprite panel"},
      {"negative border", {{"panel", Solid(8, 8, 255, 255, 255), -1, 0, 0, 0}}, "border of sprite panel"},
      {"two of one name",
       {{"star", Solid(8, 8, 255, 255, 255)}, {"star", Solid(4, 4, 255, 255, 255)}},
       "two sprites named star"},
      {"too large for the atlas", {{"huge", Solid(300, 8, 255, 255, 255)}}, "sprite huge (300x8) does not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(SpriteAtlas::Pack("atlas", c.sources, 1.f, 2, 256, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(SpriteAtlasTest, TransparentPixelsTakeTheColourOfTheShapeNotBlack) {
  baker::Image img(12, 12);  // transparent black
  uint8_t* p = img.At(3, 3);
  p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
  // The single white pixel is the whole shape, so its mean is exactly 255. Counting the 143 clear
  // black pixels as well would give 255 / 144, less than 2, and the far check would fail.
  SpriteAtlas::BleedColour(img);
  const uint8_t* near = img.At(4, 3);
  EXPECT_EQ(near[0], 255);
  EXPECT_EQ(near[3], 0);                // alpha is untouched
  const uint8_t* far = img.At(11, 11);  // beyond the bleed passes: the shape's mean colour
  EXPECT_EQ(far[0], 255);
  EXPECT_EQ(far[1], 255);
  EXPECT_EQ(far[3], 0);
  const uint8_t* shape = img.At(3, 3);
  EXPECT_EQ(shape[3], 255);
}

TEST(SpriteAtlasTest, ASpritesClearPixelsKeepItsOwnColourBesideADarkSprite) {
  // A white dot in a large clear cell, packed with a big dark sprite that sways the atlas's mean colour.
  baker::Image dot(24, 24);
  uint8_t* p = dot.At(2, 2);
  p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
  // The dark sprite has 1600 pixels against one white one, so a mean over the whole atlas would
  // have red near 30. White in the far corner therefore shows that the fill colour was worked out
  // per sprite.
  std::vector<SpriteSource> sources = {{"dark", Solid(40, 40, 30, 40, 80), 0, 0, 0, 0}, {"dot", dot, 0, 0, 0, 0}};
  std::string error;
  auto atlas = SpriteAtlas::Pack("atlas", sources, 1.f, 2, 256, error);
  ASSERT_TRUE(atlas) << error;
  const engine::SpriteData& d = atlas->sprites[1].data;
  // "dark" sorts before "dot", which puts the dot at index 1.
  ASSERT_EQ(atlas->sprites[1].name, "dot");
  // The far corner of the dot's cell, beyond the bleed passes: white, not the atlas's mean.
  const engine::Color32 corner = At(*atlas, d.x + 23, d.y);
  // The dot is at column 2, row 2 from the top, and this corner is 21 columns and 21 rows away
  // from it.
  EXPECT_EQ(corner.a, 0);
  EXPECT_EQ(corner.r, 255);
  EXPECT_EQ(corner.g, 255);
  EXPECT_EQ(corner.b, 255);
}

// A folder of SVGs beside a description, drawn by the system's renderer.
class SpriteAtlasFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("vantora_atlas_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers of an earlier run that had the same process id, since a stray SVG would
    // become another sprite.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
                     R"(<rect width="40" height="20" rx="8" fill="#fff"/></svg>)");
    Write("dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
                     R"(<circle cx="8" cy="8" r="8" fill="#fff"/></svg>)");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the file is complete before Build
  // reads it. Writing an existing name replaces its content.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  // Gives only the path, so each test writes the file first. The "ui" in front of the suffix
  // becomes the name of the atlas texture.
  std::string Description() const { return (dir / "ui.atlas.json").string(); }

  fs::path dir;
};

TEST_F(SpriteAtlasFolderTest, EverySvgBecomesASpriteOfOneAtlasAtItsScale) {
  Write("ui.atlas.json", R"({"scale": 2, "padding": 2, "maxSize": 512, "borders": {"box": [8, 4, 8, 4]}})");
  std::string error;
  auto entries = SpriteAtlas::Build(Description(), SvgRasterizer(), error);
  ASSERT_TRUE(entries) << error;
  // One texture plus the two sprites, box and dot.
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "ui");
  EXPECT_EQ((*entries)[0].type, "Texture2D");
  // Encoding and loading again checks that the entries work as a real bundle, not just as a list.
  auto bundle = engine::AssetBundle::LoadFromMemory(engine::BundleFile::Encode(*entries), "atlas_test");
  ASSERT_TRUE(bundle);
  auto box = bundle->LoadAsset<engine::Sprite>("box");
  auto dot = bundle->LoadAsset<engine::Sprite>("dot");
  ASSERT_TRUE(box && dot);
  EXPECT_EQ(box->texture, dot->texture);
  EXPECT_EQ(box->rect.z, 80);  // 40 units at scale 2
  EXPECT_EQ(box->rect.w, 40);
  // Borders are given in SVG units and scaled like the drawing: 8 * 2 = 16 and 4 * 2 = 8.
  EXPECT_EQ(box->border.x, 16);
  EXPECT_EQ(box->border.y, 8);
  EXPECT_EQ(box->pixelsPerUnit, 2.f);
  EXPECT_FALSE(dot->HasBorder());
  // The dot is opaque white in its middle, transparent in its corners.
  const auto& px = dot->texture->Pixels();
  const int w = dot->texture->Width();
  // Takes floats because the sprite's rect supplies the coordinates, and cuts them to whole
  // pixels.
  auto at = [&](float x, float y) { return px[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; };
  // The 16 unit circle is drawn 32 pixels wide, so its middle is at 16 and its last pixel at 31.
  EXPECT_EQ(at(dot->rect.x + 16, dot->rect.y + 16), (engine::Color32{255, 255, 255, 255}));
  EXPECT_EQ(at(dot->rect.x, dot->rect.y).a, 0);
  EXPECT_EQ(at(dot->rect.x + 31, dot->rect.y + 31).a, 0);
}

TEST_F(SpriteAtlasFolderTest, BadDescriptionsAndSourcesAreErrors) {
  struct Case {
    const char* what;
    std::string description;
    // An additional file for this case alone; an empty name means none.
    std::string extraFile, extraText;
    std::string renderer;
    const char* message;
  };
  // The wide border asks for 30 + 30 = 60 of the box's 40 units, and at scale 2 the box is 80
  // pixels wide against a maxSize of 64. The drawing limit is crossed by 5000 against 4096, with
  // the scale left at its default.
  const std::vector<Case> cases = {
      {"not JSON", "{", "", "", "rsvg-convert", "is not a JSON object"},
      {"unknown key", R"({"size": 3})", "", "", "rsvg-convert", "unknown key \"size\""},
      {"scale out of range", R"({"scale": 9})", "", "", "rsvg-convert", "\"scale\""},
      {"padding out of range", R"({"padding": 100})", "", "", "rsvg-convert", "\"padding\""},
      {"border of no SVG", R"({"borders": {"ghost": [1, 1, 1, 1]}})", "", "", "rsvg-convert",
       "borders.ghost names no SVG"},
      {"border of three", R"({"borders": {"box": [1, 1, 1]}})", "", "", "rsvg-convert", "borders.box: expected 4"},
      {"border beyond any atlas", R"({"borders": {"box": [1e300, 1, 1, 1]}})", "", "", "rsvg-convert",
       "borders.box: expected 4"},
      {"border too wide", R"({"borders": {"box": [30, 0, 30, 0]}})", "", "", "rsvg-convert", "border of sprite box"},
      {"a name out of the rules", "{}", "Bad Name.svg", "<svg/>", "rsvg-convert", "lower-case letters"},
      {"a broken SVG", "{}", "broken.svg", "<svg", "rsvg-convert", "failed on"},
      {"too large for the atlas", R"({"maxSize": 64, "scale": 2})", "", "", "rsvg-convert", "does not fit"},
      {"an SVG over 1 MB", "{}", "big.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><!--" + std::string(1100000, ' ') +
           "--></svg>",
       "rsvg-convert", "big.svg is larger than 1 MB"},
      {"an SVG drawing too many pixels", "{}", "wide.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="5000" height="4"><rect width="5000" height="4"/></svg>)",
       "rsvg-convert", "draws 5000x4 pixels, more than 4096 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("ui.atlas.json", c.description);
    if (!c.extraFile.empty()) Write(c.extraFile, c.extraText);
    std::string error;
    // EXPECT rather than ASSERT, so a failing case still reaches the clean-up below and the
    // remaining cases run.
    EXPECT_FALSE(SpriteAtlas::Build(Description(), SvgRasterizer(c.renderer), error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Build picks up the SVGs in the folder, so a bad file left here would make later cases fail
    // for the wrong reason.
    if (!c.extraFile.empty()) fs::remove(dir / c.extraFile);
  }
}

TEST_F(SpriteAtlasFolderTest, AMissingRendererCannotStart) {
  // qemu-user runs the spawn as a plain fork: a missing renderer shows only as its child's exit 127 ("failed
  // on"), never as the spawn's own error. On real hardware the start itself fails.
  if (vantora_test::UnderEmulation()) GTEST_SKIP() << "under qemu-user a failed spawn is not reported as such";
  // An empty object is a valid description, which leaves the renderer as the only cause of
  // failure.
  Write("ui.atlas.json", "{}");
  std::string error;
  EXPECT_FALSE(SpriteAtlas::Build(Description(), SvgRasterizer("/nonexistent/rsvg-convert"), error));
  EXPECT_NE(error.find("cannot start /nonexistent/rsvg-convert"), std::string::npos) << error;
}

}  // namespace
}  // namespace bundler
