/*
 * Checks how triangle lists become piece meshes and how pieces are given scattered depths. The
 * scatter goes in two stages: the picture's size and a Range value give a displacement D, then a
 * Volume value and the in-plane distance from the centre turn D into the depth limit for a random
 * draw. The tests take the stages one at a time, then combined, and last through a real puzzle.
 * Draws whose spread is measured are seeded, so the results repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/puzzle/CustomPuzzleSetup.h"
#include "game/puzzle/PuzzlePiece.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

using Volume = CustomPuzzleSetup::Volume;
using Range = CustomPuzzleSetup::Range;

// A flat w x h rectangle mesh (its bounds are what the scatter reads).
std::shared_ptr<engine::Mesh> Rect(float w, float h) {
  // Three corners are enough: they touch the left, right, top and bottom edges, so the bounds of
  // this single triangle are the full w by h.
  return PuzzlePiece::CreateMesh("rect", {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}},
                                 {engine::Color::White(), engine::Color::White(), engine::Color::White()});
}

// Vertices are not shared between triangles, so the indices simply count up: six vertices give 0
// to 5 and 6 / 3 = 2 triangles.
TEST(PuzzlePieceTest, EveryThreeVerticesFormATriangle) {
  std::vector<engine::Vec3> v(6, engine::Vec3(0));
  for (int i = 0; i < 6; ++i) v[i] = {static_cast<float>(i), static_cast<float>(i % 2), 0};
  const std::vector<engine::Color> c(6, engine::Color(1, 0, 0));
  auto mesh = PuzzlePiece::CreateMesh("PuzzlePiece", v, c);
  EXPECT_EQ(mesh->name, "PuzzlePiece");
  EXPECT_EQ(mesh->Triangles(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(mesh->TriangleCount(), 2u);
  EXPECT_EQ(mesh->Colors32().size(), 6u);
}

// Positions without colours and colours without positions both give a mesh with no vertices, not a
// partly filled one.
TEST(PuzzlePieceTest, MissingArraysGiveAnEmptyMesh) {
  EXPECT_EQ(PuzzlePiece::CreateMesh("p", {}, {engine::Color::White()})->VertexCount(), 0u);
  EXPECT_EQ(PuzzlePiece::CreateMesh("p", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {})->VertexCount(), 0u);
}

TEST(PuzzlePieceTest, BuildsItsMeshWhenCreated) {
  test::PuzzleWorld w;
  Shardgram* p = w.Create(0);
  engine::Transform& pieces = p->PuzzlePiecesParent->GetTransform();
  // The test picture has four triangles and each becomes a child piece with a one-triangle mesh.
  ASSERT_EQ(pieces.ChildCount(), 4u);
  auto* filter = pieces.ChildObject(0)->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(filter->mesh);
  EXPECT_EQ(filter->mesh->TriangleCount(), 1u);
}

struct RangeCase {
  Range range;
  float expected;
};

class DisplacementRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DisplacementRangeTest, FromThePictureSize) {
  EXPECT_FLOAT_EQ(CustomPuzzleSetup::GetDisplacementRange(*Rect(4, 2), GetParam().range), GetParam().expected);
}

// For the 4 x 2 picture, AVERAGE is (4 + 2) / 2 = 3 and MIN is the shorter side, 2.
INSTANTIATE_TEST_SUITE_P(Cases, DisplacementRangeTest,
                         ::testing::Values(RangeCase{Range::AVERAGE, 3}, RangeCase{Range::MIN, 2},
                                           RangeCase{Range::MAX, 3}));

// A 4 x 3 picture tells the fallback apart from the other sizes: its diagonal is 5, while its
// sides are 4 and 3 and their average is 3.5.
TEST(DisplacementRangeTest, UnknownRangeIsLoggedAndUsesTheFullSize) {
  engine::ScopedLogCapture log;
  EXPECT_FLOAT_EQ(CustomPuzzleSetup::GetDisplacementRange(*Rect(4, 3), static_cast<Range>(9)), 5.f);
  EXPECT_TRUE(log->Contains("[ERROR] DisplacementRange = 9 !?!?! ", engine::LogLevel::Error));
}

struct DepthCase {
  // The name goes into failure messages. It contains spaces, which GoogleTest does not accept in
  // test names, so the instantiation below uses the case index there.
  const char* name;
  Volume volume;
  float displacement;
  engine::Vec3 point;
  float bound;  // depths lie in [-bound, bound] and come close to it
};

class DepthTest : public ::testing::TestWithParam<DepthCase> {};

// The limit is checked from both sides: no draw may pass the bound, and the widest of 2000 must
// exceed 95% of it. The second check would catch a range that is too narrow, which the first would
// let through.
TEST_P(DepthTest, StaysInItsRangeAndUsesIt) {
  const DepthCase& c = GetParam();
  engine::Random::Seed(5);
  float widest = 0;
  for (int i = 0; i < 2000; ++i) {
    const float d = CustomPuzzleSetup::GetActualDisplacementForPoint(c.displacement, c.point, c.volume);
    ASSERT_LE(std::fabs(d), c.bound + 1e-5f) << c.name;
    widest = std::max(widest, std::fabs(d));
  }
  EXPECT_GT(widest, c.bound * 0.95f) << c.name;
}

// With displacement 10, SPHERE allows 10 minus the distance and SPHERE_INVERSE allows the distance
// itself, both with a floor of a fifth, here 2. At 9.5 from the centre the sphere would leave 0.5,
// so the floor applies; at 7 the inverse gives 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepthTest,
    ::testing::Values(DepthCase{"cube ignores the position", Volume::CUBE, 4, {3, 0, 0}, 4},
                      DepthCase{"sphere centre goes deepest", Volume::SPHERE, 10, {0, 0, 0}, 10},
                      DepthCase{"sphere rim is raised to the floor", Volume::SPHERE, 10, {9.5f, 0, 0}, 2},
                      DepthCase{"sphere outside the range gets the floor", Volume::SPHERE, 10, {0, 12, 0}, 2},
                      DepthCase{"inverse centre gets the floor", Volume::SPHERE_INVERSE, 10, {0, 0, 0}, 2},
                      DepthCase{"inverse at distance 7", Volume::SPHERE_INVERSE, 10, {0, 7, 0}, 7},
                      DepthCase{"unknown volume is uniform", static_cast<Volume>(5), 4, {0, 0, 0}, 4}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The call is made for its log entry; the depth it returns is covered by the uniform case above.
TEST(DepthTest, UnknownVolumeIsLogged) {
  engine::ScopedLogCapture log;
  CustomPuzzleSetup::GetActualDisplacementForPoint(4, {0, 0, 0}, static_cast<Volume>(5));
  EXPECT_TRUE(log->Contains("[ERROR] DisplacementVolume = 5 !?!?! ", engine::LogLevel::Error));
}

// A piece's new depth comes from where it sits in the picture's plane; its old depth plays no part, so a piece
// far in front of the picture's centre still gets the centre's full depth range, and the result replaces the
// old depth rather than adding to it.
TEST(ScatterTest, NewDepthDependsOnTheInPlanePositionOnly) {
  struct Case {
    engine::Vec3 pos;
    float bound;  // the depth range for the in-plane position, with Rect(4, 2): D = 3 (average)
  };
  // With D = 3 the in-plane distances 0, 2 and 2.9 leave 3, 1 and 0.1. The last is below the floor
  // of 3 / 5, so its bound is 0.6. The large z values would break these bounds if they counted as
  // distance or were added to the result.
  for (const Case& c :
       {Case{{0, 0, 100}, 3.f}, Case{{0, 0, -40}, 3.f}, Case{{2, 0, 50}, 1.f}, Case{{0, 2.9f, 9}, 0.6f}}) {
    // Seeding inside the loop gives each case the same draws, so no case depends on the ones
    // before it.
    engine::Random::Seed(11);
    float widest = 0;
    for (int i = 0; i < 1000; ++i) {
      const engine::Vec3 p = CustomPuzzleSetup::GetNewMiddlePoint(c.pos, *Rect(4, 2), Volume::SPHERE, Range::AVERAGE);
      ASSERT_FLOAT_EQ(p.x, c.pos.x);
      ASSERT_FLOAT_EQ(p.y, c.pos.y);
      ASSERT_LE(std::fabs(p.z), c.bound + 1e-4f) << c.pos.z;
      widest = std::max(widest, std::fabs(p.z));
    }
    EXPECT_GT(widest, c.bound * 0.95f) << c.pos.z;
  }
}

// The corners average to (1, 1), and the vector passed in is rewritten in place relative to that
// point: x of 0 becomes -1, x of 3 becomes 2 and y of 3 becomes 2.
TEST(MiddlePointTest, TriangleBecomesRelativeToItsCentre) {
  engine::Random::Seed(3);
  std::vector<engine::Vec3> pts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
  const engine::Vec3 c = CustomPuzzleSetup::CalculateMiddlePointPosition(pts, *Rect(4, 2));
  EXPECT_FLOAT_EQ(c.x, 1);
  EXPECT_FLOAT_EQ(c.y, 1);
  // D = 3, centre at distance sqrt(2): depth within 3 - 1.414.
  EXPECT_LE(std::fabs(c.z), 3.f - std::sqrt(2.f) + 1e-5f);
  EXPECT_FLOAT_EQ(pts[0].x, -1);
  EXPECT_FLOAT_EQ(pts[1].x, 2);
  EXPECT_FLOAT_EQ(pts[2].y, 2);
}

TEST(ScatterTest, OnlyTheDepthOfEveryPieceChanges) {
  auto config = test::DefaultConfiguration();
  config.puzzleSetup = std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleSetup>();
  // CUBE ignores where a piece sits, so the same limit holds for the four pieces and one check
  // fits them.
  config.puzzleSetup->polygonDisplacementVolume = Volume::CUBE;
  test::PuzzleWorld w(config);
  Shardgram* p = w.Create(0);
  p->GetGameObject().AddComponent<CustomPuzzleSetup>();
  engine::Transform& pieces = p->PuzzlePiecesParent->GetTransform();
  std::vector<engine::Vec3> before;
  // Positions are taken after the component is added but before the step, since the scatter is
  // applied during that step.
  for (size_t i = 0; i < pieces.ChildCount(); ++i) before.push_back(pieces.Child(i)->LocalPosition());
  w.Steps(1);
  // A single changed depth is enough; a random draw may leave one piece close to where it was.
  bool moved = false;
  for (size_t i = 0; i < pieces.ChildCount(); ++i) {
    const engine::Vec3 now = pieces.Child(i)->LocalPosition();
    EXPECT_FLOAT_EQ(now.x, before[i].x);
    EXPECT_FLOAT_EQ(now.y, before[i].y);
    EXPECT_LE(std::fabs(now.z), 1.f + 1e-5f);  // a 1 x 1 picture: D = 1
    moved = moved || now.z != before[i].z;
  }
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace Vantora
