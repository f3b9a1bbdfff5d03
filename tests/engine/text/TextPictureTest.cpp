/*
 * Lays text out, paints the resulting quads into an RGB picture on the CPU and counts pixels,
 * leaving PNG files behind to look at. LayoutText gets the font, the atlas and a scale and returns
 * glyph quads; Draw then blends those quads over a sheet made by Paper. The quads index pages of
 * the atlas they were laid out with, so the same atlas has to go to both calls. Tests tell ink
 * from background by comparing with the paper colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/text/TextLayout.h"
#include "tests/engine/text/ShippedFontsFixture.h"

namespace engine::testing {
namespace {

const Color32 kPaper{244, 240, 255, 255};
const Color32 kInk{0x2E, 0x3A, 0x59, 255};

// Draws quads the way the interface does (tinted coverage, colour glyphs as they are), sampling the atlas
// at texel centres. Box units map to `scale` pixels; `origin` is the box's top-left in the picture.
void Draw(const TextLayoutResult& r, const GlyphAtlas& atlas, float scale, Vec2 origin, Image& img) {
  for (const GlyphQuad& q : r.glyphs) {
    const Texture2D& page = *atlas.Pages()[q.page];
    const int x0 = static_cast<int>(std::lround((origin.x + q.min.x) * scale));
    const int y0 = static_cast<int>(std::lround((origin.y + q.min.y) * scale));
    const int x1 = static_cast<int>(std::lround((origin.x + q.max.x) * scale));
    const int y1 = static_cast<int>(std::lround((origin.y + q.max.y) * scale));
    // The loops are clipped to the picture while x0 and y0 stay unclipped, so a glyph hanging over
    // the edge still samples from its true corner.
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
        // Dividing by the rounded size spreads the uv range over exactly the pixels drawn: with x0
        // = 10 and x1 = 14, pixel 10 samples at 0.125 of the range and pixel 13 at 0.875. A quad
        // rounded to zero width never reaches the division, because its loop is empty.
        const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * ((x - x0) + 0.5f) / (x1 - x0);
        const float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * ((y - y0) + 0.5f) / (y1 - y0);
        const int tx = std::clamp(static_cast<int>(u * page.Width()), 0, page.Width() - 1);
        const int ty = std::clamp(static_cast<int>(v * page.Height()), 0, page.Height() - 1);
        const Color32 t = page.Pixels()[static_cast<size_t>(ty) * page.Width() + tx];
        const Color32 c = q.colored ? t : Color32{kInk.r, kInk.g, kInk.b, t.a};
        uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
        const float a = c.a / 255.f;
        // Rounds instead of truncating: paper red 244 under ink red 46 at alpha 128 gives 144.6,
        // stored as 145. At alpha 0 the pixel keeps its exact value, which the comparisons with
        // kPaper depend on.
        p[0] = static_cast<uint8_t>(std::lround(p[0] * (1 - a) + c.r * a));
        p[1] = static_cast<uint8_t>(std::lround(p[1] * (1 - a) + c.g * a));
        p[2] = static_cast<uint8_t>(std::lround(p[2] * (1 - a) + c.b * a));
      }
    }
  }
}

Image Paper(int w, int h) {
  Image img(w, h);
  for (size_t i = 0; i < img.rgb.size(); i += 3) {
    img.rgb[i] = kPaper.r;
    img.rgb[i + 1] = kPaper.g;
    img.rgb[i + 2] = kPaper.b;
  }
  return img;
}

std::string PictureDir() {
  const std::string dir = std::string(VANTORA_BINARY_DIR) + "/text_pictures";
  std::filesystem::create_directories(dir);
  return dir;
}

class TextPictureTest : public ShippedFontsTest {};

TEST_F(TextPictureTest, InkLiesInsideTheGlyphBoxesOnly) {
  GlyphAtlas atlas;
  TextStyle s;
  s.align = {HorizontalAlign::Center, VerticalAlign::Middle};
  // Scale 1 makes box units equal to pixels, so quads compare directly with picture coordinates.
  const TextLayoutResult r = LayoutText(MainFont(), atlas, "Hello Привет \U0001F600", s, {700, 100}, 1);
  ASSERT_EQ(r.lineCount, 1);
  Image img = Paper(700, 100);
  Draw(r, atlas, 1, {0, 0}, img);
  WritePng(img, PictureDir() + "/line.png");

  auto inside = [&](int x, int y, const GlyphQuad& q) {
    // Testing the pixel centre agrees with the corner rounding in Draw: a quad starting at 10.6 is
    // painted from pixel 11, and pixel 10, centred at 10.5, counts as outside.
    return x + 0.5f > q.min.x && x + 0.5f < q.max.x && y + 0.5f > q.min.y && y + 0.5f < q.max.y;
  };
  int inkOutside = 0, inkInside = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const bool paper = img.At(x, y) == kPaper;
      bool covered = false;
      for (const GlyphQuad& q : r.glyphs) covered = covered || inside(x, y, q);
      if (!covered && !paper) ++inkOutside;
      if (covered && !paper) ++inkInside;
    }
  }
  EXPECT_EQ(inkOutside, 0);
  // A blank picture would pass the check above, so a minimum of ink is required too.
  EXPECT_GT(inkInside, 1500);
  // Every glyph box holds ink of its own, ordinary glyphs in the ink colour, the emoji in yellow.
  for (const GlyphQuad& q : r.glyphs) {
    int dark = 0, yellow = 0;
    for (int y = static_cast<int>(q.min.y); y < static_cast<int>(q.max.y); ++y) {
      for (int x = static_cast<int>(q.min.x); x < static_cast<int>(q.max.x); ++x) {
        const Color32 p = img.At(x, y);
        dark += p.r < 80 && p.g < 90 && p.b < 120;
        yellow += p.r > 200 && p.g > 150 && p.b < 100;
      }
    }
    if (q.colored) {
      EXPECT_GT(yellow, 200);
    } else {
      EXPECT_GT(dark, 3) << "glyph at " << q.min.x;
      EXPECT_EQ(yellow, 0);
    }
  }
  // Centred: the ink's left and right margins match within a couple of pixels.
  int left = img.width, right = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!(img.At(x, y) == kPaper)) left = std::min(left, x), right = std::max(right, x);
  // The right margin counts the pixels after the last inked one: ink from 100 to 599 in a width of
  // 700 leaves 100 on both sides.
  EXPECT_NEAR(left, img.width - 1 - right, 6);
}

// The type sizes of the interface at the reference resolution and at half of it, for judging by eye; the
// pixel checks make sure both frames show the same layout.
TEST_F(TextPictureTest, PhoneFramesAtTwoScales) {
  struct Label {
    const char* text;
    float size;
    float y;
  };
  const Label labels[] = {
      {"Under the Sea", 72, 120},
      {"Скачать набор", 60, 260},
      {"Turn the puzzle any way you like until the picture comes together", 44, 400},
      {"Вращайте пазл как угодно, пока картинка не соберётся \U0001F389", 44, 640},
      {"Play  Continue  Next", 48, 900},
      {"Нет подключения к интернету. Проверьте сеть и попробуйте ещё раз.", 34, 1040},
  };
  int lines[2][6];
  for (int k = 0; k < 2; ++k) {
    const float scale = k == 0 ? 1.f : 0.5f;
    // A fresh atlas for each scale, so no glyph from the first frame can serve the second.
    GlyphAtlas atlas;
    Image img = Paper(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale));
    for (int i = 0; i < 6; ++i) {
      TextStyle s;
      s.size = labels[i].size;
      s.align.horizontal = HorizontalAlign::Center;
      const TextLayoutResult r = LayoutText(MainFont(), atlas, labels[i].text, s, {920, 240}, scale);
      lines[k][i] = r.lineCount;
      EXPECT_FALSE(r.overflowed) << labels[i].text;
      // A 920 wide box at x = 80 is centred in 1080. Draw scales the origin itself, so the same
      // numbers serve both frames.
      Draw(r, atlas, scale, {80, labels[i].y}, img);
    }
    WritePng(img, PictureDir() + (k == 0 ? "/phone_1080x1920.png" : "/phone_540x960.png"));
    int ink = 0;
    // Red alone separates paper (244) from ink (46).
    for (size_t p = 0; p < img.rgb.size(); p += 3) ink += img.rgb[p] < 120;
    // Half the scale has a quarter of the pixels: 30000 / 4 is 7500, and 7000 leaves some slack.
    EXPECT_GT(ink, (k == 0 ? 30000 : 7000));
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[0][i], lines[1][i]) << labels[i].text;
}

}  // namespace
}  // namespace engine::testing
