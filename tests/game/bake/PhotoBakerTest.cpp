#include "game/bake/PhotoBaker.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/bake/AreaShrink.h"
#include "game/bake/TriangleRaster.h"
#include "tests/support/TestPictures.h"

namespace {

// The solved puzzle seen from the solution angle: every piece back at its in-plane place, straight on.
baker::Image DrawSolved(const baker::BakedFile& baked, int size) {
  baker::Image out(size, size);
  baker::DrawPicture(out, baked.Picture(), 0, 0, size);
  return out;
}

baker::Image Flat(const baker::Image& like) {
  uint64_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i < like.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum[c] += like.rgba[i + c];
  const size_t n = like.rgba.size() / 4;
  baker::Image out(like.width, like.height);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<uint8_t>(sum[c] / n);
    out.rgba[i + 3] = 255;
  }
  return out;
}

TEST(PhotoBaker, CropStaysInsideThePicture) {
  const struct {
    int w, h;
    baker::PhotoCrop crop;
    baker::CropRect rect;
  } cases[] = {
      {400, 300, {}, {50, 0, 300}},                     // the largest centred square
      {300, 400, {}, {0, 50, 300}},                     // portrait
      {400, 300, {0.5f, 0.5f, 2.f}, {125, 75, 150}},    // zoomed in
      {400, 300, {0.f, 0.f, 2.f}, {0, 0, 150}},         // pushed to a corner, held inside
      {400, 300, {1.f, 1.f, 3.f}, {300, 200, 100}},     // the other corner
      {400, 300, {0.5f, 0.5f, 0.2f}, {50, 0, 300}},     // zoom below 1 is 1
      {400, 300, {0.5f, 0.5f, 100.f}, {163, 113, 75}},  // zoom above 4 is 4
      {0, 300, {}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const baker::CropRect r = baker::CropRectFor(c.w, c.h, c.crop);
    EXPECT_EQ(r.x, c.rect.x) << c.w << "x" << c.h << " zoom " << c.crop.zoom;
    EXPECT_EQ(r.y, c.rect.y) << c.w << "x" << c.h << " zoom " << c.crop.zoom;
    EXPECT_EQ(r.size, c.rect.size) << c.w << "x" << c.h << " zoom " << c.crop.zoom;
  }
}

TEST(PhotoBaker, PreparedPhotoIsOpaqueOnWhiteAndWorkSized) {
  baker::Image picture = test_pictures::MakePhoto(900, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 300; ++x) picture.At(x, y)[3] = 0;  // a transparent left third
  const baker::Image prepared = baker::PreparePhoto(picture, {});
  ASSERT_EQ(prepared.width, baker::kPhotoWorkSide);
  ASSERT_EQ(prepared.height, baker::kPhotoWorkSide);
  for (size_t i = 3; i < prepared.rgba.size(); i += 4) ASSERT_EQ(prepared.rgba[i], 255);
  // The square starts at x = 150: its first half is the transparent part, now white.
  const uint8_t* left = prepared.At(10, 200);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 255);
  EXPECT_EQ(left[2], 255);
}

TEST(PhotoBaker, SamePictureAndSeedBakeTheSameBytes) {
  const baker::Image prepared = baker::PreparePhoto(test_pictures::MakePhoto(640, 480), {});
  const std::string a = baker::BakedFileText(baker::BakePhoto(prepared, 1, 7, "p0000000000000001"));
  const std::string b = baker::BakedFileText(baker::BakePhoto(prepared, 1, 7, "p0000000000000001"));
  const std::string other = baker::BakedFileText(baker::BakePhoto(prepared, 1, 8, "p0000000000000001"));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other) << "the seed must change the puzzle";
}

TEST(PhotoBaker, DifficultyPicksTheTriangleCount) {
  const int expected[] = {160, 320, 560};
  const baker::Image prepared = baker::PreparePhoto(test_pictures::MakePhoto(640, 480), {});
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(baker::PhotoBakeOptions(d, 1).targetTriangles, expected[d]);
    const size_t pieces = baker::BakePhoto(prepared, d, 1, "p0000000000000001").pieces.size();
    EXPECT_NEAR(static_cast<double>(pieces), expected[d], expected[d] * 0.1) << "difficulty " << d;
  }
  EXPECT_EQ(baker::PhotoBakeOptions(-1, 1).targetTriangles, expected[0]);
  EXPECT_EQ(baker::PhotoBakeOptions(7, 1).targetTriangles, expected[2]);
}

// The solved puzzle must read as the photo. A flat field of the photo's mean colour is the worst answer
// that still gets the overall colour right (53 of 255 per channel here); the medium bake measures 4.6.
// Limits: under 8 (3% of the range: facet shading alone costs up to 3% of a channel, the rest is the
// sun's and the hill's edges) and under a fifth of the flat field's. A picture drawn upside down, mirrored
// or off by a few pixels lands far above both.
TEST(PhotoBaker, SolvedPuzzleLooksLikeTheSource) {
  const baker::Image prepared = baker::PreparePhoto(test_pictures::MakePhoto(1200, 900), {});
  const baker::Image source = baker::ShrinkToFit(prepared, 256);
  const baker::Image solved = DrawSolved(baker::BakePhoto(prepared, 1, 3, "p0000000000000001"), 256);
  const double difference = test_pictures::MeanColourDifference(solved, source);
  const double flat = test_pictures::MeanColourDifference(Flat(source), source);
  EXPECT_LT(difference, 8.0);
  EXPECT_LT(difference, flat / 5) << "flat colour: " << flat;
  // Every pixel is covered: the frame is the whole picture.
  for (size_t i = 3; i < solved.rgba.size(); i += 4) ASSERT_EQ(solved.rgba[i], 255) << "pixel " << i / 4;
}

TEST(AreaShrink, AveragesEverySourcePixel) {
  baker::Image checker(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = checker.At(x, y);
      p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
      p[3] = 255;
    }
  const baker::Image half = baker::ShrinkToFit(checker, 2);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  for (int x = 0; x < 2; ++x) EXPECT_EQ(half.At(x, 0)[0], 128);
  const baker::Image wide = baker::ShrinkToFit(test_pictures::MakePhoto(1000, 10), 100);
  EXPECT_EQ(wide.width, 100);
  EXPECT_EQ(wide.height, 1);
  const baker::Image same = baker::ShrinkToFit(checker, 8);
  EXPECT_EQ(same.rgba, checker.rgba);
}

}  // namespace
