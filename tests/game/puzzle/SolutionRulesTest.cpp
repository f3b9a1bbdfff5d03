/*
 * Checks the puzzle's rotation rules as plain functions of numbers, with no scene or game object
 * behind them. Two parameterised suites feed tables of cases to the roll angle and to the solved
 * test. Three plain tests then pin the helpers for the mess offset, the wrapping of X and Y, and
 * the progress value. A solution count of n puts a solution every 360 / n degrees of Z, and a
 * count of 0 leaves Z free. Many cases sit right at a limit, because the choice between < and <=
 * is part of the rule.
 */
#include <gtest/gtest.h>

#include "game/puzzle/SolutionRules.h"

namespace Vantora {
namespace {

struct RollCase {
  const char* name;
  float z;
  uint16_t solutionCount;
  float dumpCoef;
  bool damped;  // false: the appearance, FreqMulDeg2Rad 0
  bool messAvailable;
  float messDeltaAngle;
  float expected;
};

class RollAngleTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollAngleTest, MatchesTheRule) {
  const RollCase& c = GetParam();
  RollInputs in;
  in.z = c.z;
  in.solutionCount = c.solutionCount;
  in.rotationDumpCoef = c.dumpCoef;
  // With 4 solutions the factor is 2 degrees in radians per degree of Z: Z 45 gives a phase of 90
  // degrees, where the lag shows, and Z 90 gives 180, where the roll meets Z again. A count of 0
  // makes the factor 0, so free Z is undamped even when damped is true.
  in.freqMulDeg2Rad = c.damped ? static_cast<float>(c.solutionCount) * 0.5f * SolutionRules::kDeg2Rad : 0.f;
  in.messSolutionAvailable = c.messAvailable;
  in.messDeltaAngle = c.messDeltaAngle;
  EXPECT_NEAR(SolutionRules::RollAngle(in), c.expected, 1e-4f) << c.name;
}

// The offset applies while the mess time runs (messAvailable false) or while a positive mess angle
// is left, so both must be over before the roll is plain again. Test names use the index because
// gtest allows no spaces or punctuation there; the readable name goes into the failure message.
INSTANTIATE_TEST_SUITE_P(Cases, RollAngleTest,
                         ::testing::Values(
                             // No mess: damping only.
                             RollCase{"half way between solutions lags by 1/dump", 45, 4, 2, true, true, 0, 22.5f},
                             RollCase{"at a solving angle the roll follows", 90, 4, 2, true, true, 0, 90},
                             RollCase{"undamped roll follows z", 45, 4, 2, false, true, 0, 45},
                             RollCase{"free z rolls with the puzzle", 123, 0, 2, true, true, 0, 123},
                             // Mess offset with four solutions (period 90, half 45); undamped so R = z going in.
                             RollCase{"mess: 30 below half gets half a period", 30, 4, 2, false, false, 30, 75},
                             RollCase{"mess: 60 above half stands", 60, 4, 2, false, false, 30, 60},
                             RollCase{"mess: 0 gets half a period", 0, 4, 2, false, false, 30, 45},
                             RollCase{"mess: exactly half still gets it", 45, 4, 2, false, false, 30, 90},
                             RollCase{"mess angle left after the time keeps the offset", 30, 4, 2, false, true, 5, 75},
                             RollCase{"mess paid off: no offset", 30, 4, 2, false, true, 0, 30},
                             RollCase{"mess paid off below zero: no offset", 30, 4, 2, false, true, -3, 30},
                             // Free z with a mess: the mess angle is added.
                             RollCase{"free z mess adds the angle", 100, 0, 2, false, false, 30, 130},
                             RollCase{"free z, negative mess angle and time running: nothing to add", 100, 0, 2, false,
                                      false, -5, 100}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MessOffsetTest, TruncatesTowardZeroAndKeepsTheSignOfTheDividend) {
  // -30.7 truncates to -30; -30 % 90 = -30 <= 45, so the half period is added.
  EXPECT_FLOAT_EQ(SolutionRules::MessOffset(-30.7f, -30.7f, 4, 30), -30.7f + 45.f);
  // 130.9: 130 % 90 = 40 <= 45.
  EXPECT_FLOAT_EQ(SolutionRules::MessOffset(130.9f, 130.9f, 4, 30), 130.9f + 45.f);
  // Three solutions: period 120, half 60; 70 stands, 59 moves.
  EXPECT_FLOAT_EQ(SolutionRules::MessOffset(70, 70, 3, 30), 70);
  // 59 % 120 = 59 is within the half period of 60, so 59 + 60 = 119.
  EXPECT_FLOAT_EQ(SolutionRules::MessOffset(59, 59, 3, 30), 119);
  // Seven solutions: 360 div 7 = 51, half 25 (integer divisions).
  EXPECT_FLOAT_EQ(SolutionRules::MessOffset(25, 25, 7, 30), 50);
  // 26 % 51 = 26 is past the half of 25 and stands. Dividing as floats would make the half about
  // 25.71 and turn the 50 above into 50.71.
  EXPECT_FLOAT_EQ(SolutionRules::MessOffset(26, 26, 7, 30), 26);
}

struct SolveCase {
  const char* name;
  engine::Vec3 eulers;
  uint16_t solutionCount;
  bool messAvailable;
  float messDeltaAngle;
  bool solved;
};

class SolveCombinationTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveCombinationTest, MatchesTheRule) {
  const SolveCase& c = GetParam();
  // X and Y must stay below 5 degrees either way and the Z remainder below 10. The mess angle left
  // is held to half the Z tolerance, which is 5.
  const CommonTypes::FloatTriple precision(5, 5, 10);
  EXPECT_EQ(SolutionRules::IsSolveCombination(c.messAvailable, c.messDeltaAngle, precision, c.solutionCount, c.eulers),
            c.solved)
      << c.name;
}

// The Z window is one-sided: with 4 solutions it accepts 90 up to but not including 100, while 85
// fails although it is only 5 degrees away. X and Y are wrapped first, so 356 counts as -4 and is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveCombinationTest,
    ::testing::Values(SolveCase{"X 3, Y -4, Z 95 mod 90 = 5", {3, 356, 95}, 4, true, 0, true},
                      SolveCase{"Z 85 is just below a solution, remainder 85", {3, 356, 85}, 4, true, 0, false},
                      SolveCase{"Z 100: remainder 10 is not below 10", {3, 356, 100}, 4, true, 0, false},
                      SolveCase{"Z 359 gives remainder 89", {0, 0, 359}, 4, true, 0, false},
                      SolveCase{"X equal to its tolerance", {5, 0, 0}, 4, true, 0, false},
                      SolveCase{"X just inside", {4.99f, 0, 0}, 4, true, 0, true},
                      SolveCase{"X -5 (355) is out too", {355, 0, 0}, 4, true, 0, false},
                      SolveCase{"Y equal to its tolerance", {0, 5, 0}, 4, true, 0, false},
                      SolveCase{"Y 185 wraps to -175", {0, 185, 0}, 4, true, 0, false},
                      SolveCase{"free Z solves at any Z", {1, 1, 211}, 0, true, 0, true},
                      SolveCase{"mess time not over", {0, 0, 0}, 4, false, 0, false},
                      SolveCase{"mess angle left 4.99 below 10 / 2", {0, 0, 0}, 4, true, 4.99f, true},
                      SolveCase{"mess angle left 5 is not below 10 / 2", {0, 0, 0}, 4, true, 5, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ClampEulersXYTest, MapsXAndYIntoPlusMinus180AndPassesZ) {
  const engine::Vec3 e = SolutionRules::ClampEulersXY({356, 181, 359});
  EXPECT_FLOAT_EQ(e.x, -4);
  EXPECT_FLOAT_EQ(e.y, -179);
  EXPECT_FLOAT_EQ(e.z, 359);
  // 180 is the end of the range that stays as it is, and -200 + 360 = 160 shows that input below
  // the range wraps too.
  const engine::Vec3 f = SolutionRules::ClampEulersXY({180, -200, -10});
  EXPECT_FLOAT_EQ(f.x, 180);
  EXPECT_FLOAT_EQ(f.y, 160);
  EXPECT_FLOAT_EQ(f.z, -10);
}

// The divisor is the largest possible sum of distances: 180 + 180 + 90 = 450 with four solutions,
// 180 + 180 = 360 when Z is free.
TEST(SolutionProgressTest, OneAtASolutionAndFallingWithDistance) {
  EXPECT_FLOAT_EQ(SolutionRules::SolutionProgress({0, 0, 90}, 4), 1.f);
  // x 10, y 20, z remainder 30 of period 90: 1 - 60 / 450.
  EXPECT_FLOAT_EQ(SolutionRules::SolutionProgress({10, 340, 120}, 4), 1.f - 60.f / 450.f);
  // Free Z: 1 - (|x| + |y|) / 360, Z ignored.
  EXPECT_FLOAT_EQ(SolutionRules::SolutionProgress({350, 20, 77}, 0), 1.f - 30.f / 360.f);
  // Both axes at their farthest use up the whole 360, so progress ends at exactly 0.
  EXPECT_FLOAT_EQ(SolutionRules::SolutionProgress({180, 180, 0}, 0), 0.f);
}

}  // namespace
}  // namespace Vantora
