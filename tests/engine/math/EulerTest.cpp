/*
 * Checks the conversion between Euler angles in degrees and quaternions in both directions, along
 * with the angle helpers. Where a rotation has one canonical triple the angles themselves are
 * compared; at the gimbal edges, where many triples fit, the rotations are compared instead.
 */
#include <gtest/gtest.h>

#include "engine/math/Euler.h"

namespace engine {
namespace {

struct EulerCase {
  Vec3 input;
  Vec3 expected;  // canonical decomposition
};

void ExpectAngleNear(float actual, float expected, const char* axis, const Vec3& input) {
  // The difference is taken around the circle, so 359.999 counts as near 0.
  const float d = std::abs(DeltaAngle(actual, expected));
  EXPECT_LT(d, 0.01f) << axis << " for input (" << input.x << ", " << input.y << ", " << input.z << "): got " << actual
                      << ", expected " << expected;
}

TEST(EulerTest, RoundTripTable) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},        {{30, 0, 0}, {30, 0, 0}},     {{0, 45, 0}, {0, 45, 0}},
      {{0, 0, 95}, {0, 0, 95}},      {{3, 356, 95}, {3, 356, 95}}, {{-10, -20, -30}, {350, 340, 330}},
      {{100, 0, 0}, {80, 180, 180}},  // X beyond 90 folds into the other triple
      {{270, 10, 0}, {270, 10, 0}},  {{-90, 0, 0}, {270, 0, 0}},   {{720 + 15, -360 + 5, 365}, {15, 5, 5}},
  };
  for (const auto& c : cases) {
    const Vec3 got = QuatToEuler(EulerToQuat(c.input));
    ExpectAngleNear(got.x, c.expected.x, "x", c.input);
    ExpectAngleNear(got.y, c.expected.y, "y", c.input);
    ExpectAngleNear(got.z, c.expected.z, "z", c.input);
    EXPECT_GE(got.x, 0.f);
    EXPECT_LT(got.x, 360.f);
    // Canonical X stays within 90 degrees of level, so it lies in 0 to 90 or 270 to 360; the slack
    // absorbs rounding.
    EXPECT_TRUE(got.x <= 90.001f || got.x >= 269.999f) << got.x;
  }
}

TEST(EulerTest, GimbalEdgesGiveSameRotation) {
  for (const Vec3& input : {Vec3(90, 30, 20), Vec3(270, 30, 20), Vec3(90, 0, 0), Vec3(-270, 45, 10)}) {
    const Quat q = EulerToQuat(input);
    const Quat back = EulerToQuat(QuatToEuler(q));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(q, back)), 0.99999f) << input.x << "," << input.y << "," << input.z;
  }
}

TEST(EulerTest, AppliesZThenXThenY) {
  // Z 90 takes +X to +Y; then X 90 takes +Y to +Z; then Y 90 takes +Z to +X.
  const Vec3 v = EulerToQuat({90, 90, 90}) * Vec3(1, 0, 0);
  EXPECT_NEAR(v.x, 1.f, 1e-5f);
  EXPECT_NEAR(v.y, 0.f, 1e-5f);
  EXPECT_NEAR(v.z, 0.f, 1e-5f);
}

TEST(EulerTest, EqualsTheProductOfTheAxisTurns) {
  const Vec3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, -45, 0},     {0, 0, 200},
                        {10, 20, 30}, {89, 271, -15}, {-120, 400, 725}};
  for (const Vec3& e : cases) {
    const Quat expected = glm::angleAxis(glm::radians(e.y), Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(e.x), Vec3(1, 0, 0)) *
                          glm::angleAxis(glm::radians(e.z), Vec3(0, 0, 1));
    const Quat got = EulerToQuat(e);
    // Signs count here, unlike in the gimbal test. Wrapping 400 to 40 alone before halving would
    // negate all four components.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-6f) << e.x << "," << e.y << "," << e.z;
    EXPECT_NEAR(glm::dot(got, got), 1.f, 1e-6f);
  }
}

TEST(EulerTest, WrapTable) {
  const std::pair<float, float> cases[] = {{0, 0}, {360, 0}, {-1, 359}, {725, 5}, {-360, 0}, {359.5f, 359.5f}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(WrapAngle360(in), out) << in;
  // The result is the signed shortest turn from the first angle to the second: 350 to 10 crosses
  // zero for +20, and the way back is -20.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

}  // namespace
}  // namespace engine
