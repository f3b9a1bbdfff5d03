/*
 * Bakes small synthetic pictures, and the fox emoji, into triangles and checks properties of the
 * result rather than exact meshes. Colours are known in advance, so each triangle's centroid tells
 * which colour it should carry. Baked coordinates are centred on zero with y up, and the picture's
 * longer side spans one unit. Tests that compare colours closely set facetShade to 0, since
 * shading shifts them from triangle to triangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

#include "engine/log/Log.h"
#include "game/bake/LowPolyBaker.h"
#include "tests/tools/baker/BakerTestImages.h"
#include "tools/baker/core/EmojiSource.h"

namespace baker {
namespace {

constexpr uint8_t kRed[4] = {220, 30, 40, 255};
constexpr uint8_t kBlue[4] = {20, 60, 200, 255};
constexpr uint8_t kYellow[4] = {250, 210, 20, 255};

// Half the cross product of two edges, so the sign carries the winding: (0,0), (1,0), (0,1) gives
// 0.5, and swapping the last two points gives -0.5.
float Area(const BakedPicture::Tri& t) {
  const glm::vec2 e1 = t.b - t.a, e2 = t.c - t.a;
  return 0.5f * (e1.x * e2.y - e1.y * e2.x);
}

// Compares raw bytes, so coordinates must match bit for bit and the triangles must come in the
// same order.
bool SameTriangles(const BakedPicture& a, const BakedPicture& b) {
  if (a.tris.size() != b.tris.size()) return false;
  for (size_t i = 0; i < a.tris.size(); ++i) {
    if (std::memcmp(&a.tris[i], &b.tris[i], sizeof(BakedPicture::Tri)) != 0) return false;
  }
  return true;
}

TEST(LowPolyBakerTest, SameInputGivesIdenticalOutputAndSeedMatters) {
  const Image img = testing::Halves(80, 60, kBlue, kYellow);
  BakeOptions options;
  options.targetTriangles = 200;
  const BakedPicture first = BakeLowPoly(img, options);
  ASSERT_FALSE(first.tris.empty());
  EXPECT_TRUE(SameTriangles(first, BakeLowPoly(img, options)));
  options.seed = 2;
  EXPECT_FALSE(SameTriangles(first, BakeLowPoly(img, options)));
}

TEST(LowPolyBakerTest, TransparentBackgroundIsDropped) {
  // A disc of radius 0.4 of the square: after normalising it spans [-0.5, 0.5].
  const Image img = testing::Disc(100, 40.f, kRed);
  BakeOptions options;
  options.facetShade = 0.f;
  const BakedPicture pic = BakeLowPoly(img, options);
  ASSERT_FALSE(pic.tris.empty());
  float area = 0;
  for (const auto& t : pic.tris) {
    const glm::vec2 centroid = (t.a + t.b + t.c) / 3.f;
    // A pixel of slack: the normalised disc's rim is a staircase.
    EXPECT_LT(glm::length(centroid), 0.51f) << "triangle over the background kept";
    EXPECT_EQ(t.rgba[0], kRed[0]);
    EXPECT_EQ(t.rgba[3], 255);
    area += Area(t);
  }
  // The disc has diameter 1, so its area is pi/4, about 0.785. Area is signed: a triangle wound
  // clockwise would lower the sum.
  EXPECT_NEAR(area, 3.14159f * 0.25f, 0.06f);
}

TEST(LowPolyBakerTest, TrianglesTakeTheColourUnderThem) {
  const Image img = testing::Halves(120, 80, kBlue, kYellow);
  const BakedPicture pic = BakeLowPoly(img);
  ASSERT_FALSE(pic.tris.empty());
  int wrong = 0;
  for (const auto& t : pic.tris) {
    const float cx = (t.a.x + t.b.x + t.c.x) / 3.f;
    // The picture is 120 pixels wide and spans 1, so 0.02 leaves out about 2.4 pixels on either
    // side of the seam, where a triangle may mix both colours.
    if (std::abs(cx) < 0.02f) continue;  // on the seam
    const uint8_t* expected = cx < 0 ? kBlue : kYellow;
    if (std::abs(t.rgba[0] - expected[0]) > 40 || std::abs(t.rgba[2] - expected[2]) > 40) ++wrong;
  }
  // Integer division allows one wrong triangle in each full fifty: 350 triangles allow 7, and
  // fewer than 50 allow none.
  EXPECT_LE(wrong, static_cast<int>(pic.tris.size()) / 50);
}

TEST(LowPolyBakerTest, FacetShadeStaysWithinItsShareAndKeepsTheHue) {
  const Image img = testing::Disc(100, 40.f, kRed);
  BakeOptions options;
  options.facetShade = 0.1f;
  const BakedPicture pic = BakeLowPoly(img, options);
  ASSERT_FALSE(pic.tris.empty());
  bool varied = false;
  for (const auto& t : pic.tris) {
    // Darker: every channel scaled down together; lighter: every channel moved toward white together.
    EXPECT_GE(t.rgba[0], kRed[0] * 0.9f - 1);
    // With red at 220 the limits are 197 and 224.5, which includes one level of slack for
    // rounding.
    EXPECT_LE(t.rgba[0], kRed[0] + (255 - kRed[0]) * 0.1f + 1);
    // Red starts 190 above green. A tenth darker gives 198 and 27, a tenth lighter 223.5 and 52.5;
    // both leave a gap of 171.
    EXPECT_GT(t.rgba[0], t.rgba[1] + 150) << "hue lost";
    varied |= t.rgba[0] != pic.tris[0].rgba[0];
  }
  EXPECT_TRUE(varied);
}

TEST(LowPolyBakerTest, OutputIsNormalisedCentredAndCounterClockwise) {
  const Image img = testing::Halves(120, 60, kBlue, kYellow);
  const BakedPicture pic = BakeLowPoly(img);
  ASSERT_FALSE(pic.tris.empty());
  EXPECT_EQ(pic.width, 120);
  EXPECT_EQ(pic.height, 60);
  // The box starts inside out, so the first corner sets both ends.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& t : pic.tris) {
    EXPECT_GT(Area(t), 0.f);
    for (const glm::vec2& p : {t.a, t.b, t.c}) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  // One scale serves both axes: 120 pixels become 1 and 60 become 0.5, hence a quarter above and
  // below the centre.
  EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
  EXPECT_NEAR(lo.y, -0.25f, 1e-3f);
  EXPECT_NEAR(hi.y, 0.25f, 1e-3f);
}

TEST(LowPolyBakerTest, YAxisPointsUp) {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) std::copy_n(y < 32 ? kBlue : kYellow, 4, img.At(x, y));
  }
  BakeOptions options;
  options.facetShade = 0.f;
  // Image rows run downward, so the blue rows 0 to 31 must end up at positive y. The loop keeps
  // the returned picture alive while it walks its triangles.
  for (const auto& t : BakeLowPoly(img, options).tris) {
    const float cy = (t.a.y + t.b.y + t.c.y) / 3.f;
    if (std::abs(cy) < 0.05f) continue;
    EXPECT_NEAR(t.rgba[2], (cy > 0 ? kBlue : kYellow)[2], 10) << "centroid y " << cy;
  }
}

TEST(LowPolyBakerTest, NothingToBakeIsLogged) {
  engine::ScopedLogCapture cap;
  EXPECT_TRUE(BakeLowPoly(Image()).tris.empty());
  EXPECT_TRUE(cap->Contains("nothing to bake", engine::LogLevel::Error));
  // An unpainted image has zero alpha throughout. The result has no triangles but still carries
  // the picture's size.
  const BakedPicture clear = BakeLowPoly(Image(32, 32));
  EXPECT_TRUE(clear.tris.empty());
  EXPECT_EQ(clear.width, 32);
  EXPECT_TRUE(cap->Contains("fully transparent", engine::LogLevel::Warning));
}

// The bundled emoji font is a Debian package; without it these are skipped, not failed.
class FoxBakeTest : public ::testing::TestWithParam<int> {
 protected:
  // Runs once for the suite, so all targets share one rendered fox. Without the font fox_ stays
  // empty and each test skips itself.
  static void SetUpTestSuite() {
    const EmojiSource font;
    if (font.IsOpen()) fox_ = font.Render(0x1F98A);
  }
  static inline std::optional<Image> fox_;
};

TEST_P(FoxBakeTest, TriangleCountFollowsTarget) {
  if (!fox_) GTEST_SKIP() << "emoji font not installed";
  BakeOptions options;
  options.targetTriangles = GetParam();
  const int got = static_cast<int>(BakeLowPoly(*fox_, options).tris.size());
  EXPECT_GE(got, 150);
  EXPECT_LE(got, 600);
  // Together with the fixed limits, target 150 accepts 150 to 165, 350 accepts 315 to 385, and 550
  // accepts 495 to 600.
  EXPECT_NEAR(got, GetParam(), GetParam() * 0.1);
}

INSTANTIATE_TEST_SUITE_P(Targets, FoxBakeTest, ::testing::Values(150, 350, 550));

}  // namespace
}  // namespace baker
