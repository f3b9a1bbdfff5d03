/*
 * Checks the arithmetic behind dragging without a world or a component. It covers the steps a drag
 * goes through: pointer travel becomes a capped delta, the delta decays, an axis lock filters it,
 * and limits hold the resulting angles. Locks and limits are tested from tables, one row per case.
 * The rules work on plain numbers, so a failure here points at the formula and not at the order of
 * frames.
 */
#include <gtest/gtest.h>

#include "game/puzzle/DragRules.h"

namespace Vantora {
namespace {

TEST(DragRulesTest, DeltaIsTravelTimesCoefficientCapped) {
  // Pointer moved left (x smaller): a positive delta.
  EXPECT_FLOAT_EQ(DragRules::Delta(1.0f, 0.5f, 10, 10), 5);
  // The delta is the old position minus the new one, times the coefficient: 3 × 10 is 30, cut to
  // 10. The next line gives -30, cut to -10, so the cap holds in both directions.
  EXPECT_FLOAT_EQ(DragRules::Delta(1.0f, -2.0f, 10, 10), 10);
  EXPECT_FLOAT_EQ(DragRules::Delta(-2.0f, 1.0f, 10, 10), -10);
  EXPECT_FLOAT_EQ(DragRules::Delta(0.3f, 0.3f, 10, 10), 0);
}

// Both deltas are multiplied in place and keep their sign, so -4 × 0.95 is -3.8. Repeated calls
// compound: 10, 9.5, 9.025.
TEST(DragRulesTest, InertiaDecaysByTheDumpCoefficientEachFrame) {
  float dx = 10, dy = -4;
  DragRules::SlowDown(0.95f, dx, dy);
  EXPECT_FLOAT_EQ(dx, 9.5f);
  EXPECT_FLOAT_EQ(dy, -3.8f);
  DragRules::SlowDown(0.95f, dx, dy);
  EXPECT_FLOAT_EQ(dx, 9.025f);
}

struct LockCase {
  EDragAxisLock lock;
  float dx, dy;
  float expectedX, expectedY;
};

class RotationLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(RotationLockTest, LeavesOnlyTheAllowedTurn) {
  // A copy is needed because HandleRotationLock changes dx and dy in place, while the parameter
  // itself is const.
  LockCase c = GetParam();
  DragRules::HandleRotationLock(c.lock, c.dx, c.dy);
  EXPECT_FLOAT_EQ(c.dx, c.expectedX);
  EXPECT_FLOAT_EQ(c.dy, c.expectedY);
}

// Under the XY lock both deltas must be non-zero and differ by less than 10, and then both take
// the value of dy. Otherwise both become 0. The X and Y locks just clear the other delta.
INSTANTIATE_TEST_SUITE_P(Cases, RotationLockTest,
                         ::testing::Values(LockCase{EDragAxisLock::XY, 4, 5, 5, 5},   // near diagonal
                                           LockCase{EDragAxisLock::XY, -4, 5, 5, 5},  // sign of X dropped
                                           LockCase{EDragAxisLock::XY, 2, 15, 0, 0},  // too steep
                                           LockCase{EDragAxisLock::XY, 0, 7, 0, 0},   // one axis only
                                           LockCase{EDragAxisLock::XY, 7, 0, 0, 0},
                                           LockCase{EDragAxisLock::XY, 1, 10.99f, 10.99f, 10.99f},
                                           LockCase{EDragAxisLock::XY, 1, 11, 0, 0},  // difference 10 not < 10
                                           LockCase{EDragAxisLock::X, 3, 4, 3, 0},
                                           LockCase{EDragAxisLock::Y, 3, 4, 0, 4},
                                           LockCase{EDragAxisLock::NONE, 3, 4, 3, 4}));

// `expected` is compared only when `writes` is true, so rows without a write leave it empty.
struct LimitCase {
  const char* name;
  engine::Vec3 eulers;
  engine::Vec3 limits;
  bool writes;
  engine::Vec3 expected;
};

class ClampAxisLimitsTest : public ::testing::TestWithParam<LimitCase> {};

// Angles come in as 0 to 360 and are read as -180 to 180 before the comparison: 280 means -80 and
// is held at -75. A limit of 0 leaves that axis free. When a limit holds, the other two axes are
// written as 0, and within the limits nothing is returned, so the caller keeps its rotation.
TEST_P(ClampAxisLimitsTest, WritesOnlyWhenALimitHolds) {
  const LimitCase& c = GetParam();
  const auto r = DragRules::ClampAxisLimits(c.eulers, c.limits);
  ASSERT_EQ(r.has_value(), c.writes) << c.name;
  if (r) {
    EXPECT_FLOAT_EQ(r->x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(r->y, c.expected.y) << c.name;
    EXPECT_FLOAT_EQ(r->z, c.expected.z) << c.name;
  }
}

// Test names are built from the row index because gtest does not accept the spaces and signs in
// the `name` texts. Those texts appear in the failure messages instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClampAxisLimitsTest,
    ::testing::Values(LimitCase{"no limits", {0, 280, 0}, {0, 0, 0}, false, {}},
                      LimitCase{"Y -60 within 75", {0, 300, 0}, {0, 75, 0}, false, {}},
                      LimitCase{"Y -80 held at -75, tilt dropped", {10, 280, 5}, {0, 75, 0}, true, {0, -75, 0}},
                      LimitCase{"Y +80 held at +75", {0, 80, 0}, {0, 75, 0}, true, {0, 75, 0}},
                      LimitCase{"X 80 held at 75", {80, 30, 20}, {75, 0, 0}, true, {75, 0, 0}},
                      LimitCase{"X -76 (284) held at -75", {284, 0, 0}, {75, 0, 0}, true, {-75, 0, 0}},
                      LimitCase{"X exactly at the limit stays", {75, 0, 0}, {75, 0, 0}, false, {}},
                      LimitCase{"Z 200 (-160) held at -30", {0, 0, 200}, {0, 0, 30}, true, {0, 0, -30}},
                      LimitCase{"Z inside its limit writes nothing", {3, 4, 20}, {0, 0, 30}, false, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace Vantora
