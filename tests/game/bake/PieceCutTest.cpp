/*
 * Checks how a triangulated picture is cut into pieces that float at different depths. The range
 * comes from the picture's bounding box, it limits how far a triangle's centre may move in z, and
 * a seeded generator picks the depth inside that limit. The tests follow this chain from the range
 * through one triangle to whole pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

#include "game/bake/PieceCut.h"

namespace baker {
namespace {

BakedPicture Picture(std::vector<BakedPicture::Tri> tris) {
  BakedPicture p;
  p.width = p.height = 100;
  p.tris = std::move(tris);
  return p;
}

TEST(PieceCutTest, DisplacementRangeIsTheMeanOfTheBoxSides) {
  // Bounding box 4 x 2.
  const BakedPicture pic = Picture({{{-2, -1}, {2, -1}, {0, 1}, {1, 2, 3, 255}}});
  // (4 + 2) / 2 = 3. A picture without triangles has no box and has to give 0.
  EXPECT_FLOAT_EQ(DisplacementRange(pic), 3.f);
  EXPECT_FLOAT_EQ(DisplacementRange(Picture({})), 0.f);
}

struct DepthCase {
  float range;
  glm::vec3 centre;
  float maxDepth;
};

TEST(PieceCutTest, DepthLimitShrinksTowardTheRimButNotBelowAFifth) {
  const DepthCase cases[] = {
      {10.f, {0, 0, 0}, 10.f},     // centre piece travels furthest
      {10.f, {9.5f, 0, 0}, 2.f},   // 0.5 raised to the floor
      {10.f, {0, 12.f, 0}, 2.f},   // beyond the range: floor
      {10.f, {3.f, 4.f, 0}, 5.f},  // |c| = 5
      {10.f, {0, 0, 6.f}, 4.f},    // depth of the centre counts too
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range " << c.range << " centre " << c.centre.x << "," << c.centre.y << ","
                                      << c.centre.z);
    Pcg32 rng(5);
    float seen = 0;
    // The triangle is rebuilt in each pass because the call rewrites pts relative to the centre.
    // 400 draws are enough for the largest depth to come near the limit, which the check after the
    // loop needs.
    for (int i = 0; i < 400; ++i) {
      // Triangle whose centroid is c.
      std::array<glm::vec3, 3> pts{c.centre + glm::vec3(1, 0, 0), c.centre + glm::vec3(-1, 1, 0),
                                   c.centre + glm::vec3(0, -1, 0)};
      const glm::vec3 pos = CalculateMiddlePointPosition(pts, c.range, rng);
      EXPECT_FLOAT_EQ(pos.x, c.centre.x);
      EXPECT_FLOAT_EQ(pos.y, c.centre.y);
      const float depth = pos.z - c.centre.z;
      ASSERT_LE(std::abs(depth), c.maxDepth + 1e-5f);
      seen = std::max(seen, std::abs(depth));
      // The points became relative to the centre.
      EXPECT_NEAR(pts[0].x, 1.f, 1e-5f);
      EXPECT_NEAR(pts[1].y, 1.f, 1e-5f);
      EXPECT_NEAR(pts[2].y, -1.f, 1e-5f);
    }
    EXPECT_GT(seen, c.maxDepth * 0.9f) << "depths don't use the whole range";
  }
}

TEST(PieceCutTest, PiecesRebuildThePictureFromCentreAndRelativeVertices) {
  const BakedPicture pic = Picture({{{0, 0}, {0.5f, 0}, {0, 0.5f}, {10, 20, 30, 255}},
                                    {{0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}, {40, 50, 60, 255}},
                                    {{-0.5f, -0.5f}, {0, -0.5f}, {-0.5f, 0}, {70, 80, 90, 255}}});
  const std::vector<BakedPiece> pieces = CutPieces(pic, 3);
  ASSERT_EQ(pieces.size(), 3u);
  const float range = DisplacementRange(pic);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto& t = pic.tris[i];
    const auto& p = pieces[i];
    const glm::vec2 centroid = (t.a + t.b + t.c) / 3.f;
    EXPECT_NEAR(p.centre.x, centroid.x, 1e-6f);
    EXPECT_NEAR(p.centre.y, centroid.y, 1e-6f);
    // The box is 1 x 1, so range is 1. The third centroid lies about 0.471 from the origin, which
    // allows a depth of up to 0.529, well above the floor of 0.2.
    EXPECT_LE(std::abs(p.centre.z), std::max(range - glm::length(centroid), range / 5) + 1e-6f);
    const glm::vec2 corners[3] = {t.a, t.b, t.c};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p.v[k].x + p.centre.x, corners[k].x, 1e-6f);
      EXPECT_NEAR(p.v[k].y + p.centre.y, corners[k].y, 1e-6f);
      // The piece itself stays flat; its depth is held by the centre alone.
      EXPECT_EQ(p.v[k].z, 0.f);
    }
    EXPECT_EQ(0, std::memcmp(p.rgba, t.rgba, 4));
  }
}

TEST(PieceCutTest, DepthsAreRepeatablePerSeed) {
  std::vector<BakedPicture::Tri> tris;
  for (int i = 0; i < 20; ++i)
    tris.push_back({{i * 0.05f - 0.5f, 0}, {i * 0.05f - 0.45f, 0}, {i * 0.05f - 0.5f, 0.1f}, {}});
  const BakedPicture pic = Picture(tris);
  const auto a = CutPieces(pic, 9), b = CutPieces(pic, 9), c = CutPieces(pic, 10);
  // One differing depth among the 20 is enough, as two seeds may agree on a single piece.
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].centre.z, b[i].centre.z);
    differs |= a[i].centre.z != c[i].centre.z;
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace baker
