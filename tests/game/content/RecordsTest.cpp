/*
 * Checks the plain data records of the game content: the curve that turns a level into a time, the
 * tests for unset values, and how records are read from JSON, written back and copied. Nested
 * records are held by shared pointers, so many checks ask whether a pointer is null, kept or
 * replaced. No world or file is needed, as the records are built in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/log/Log.h"
#include "game/content/Constants.h"
#include "game/content/GeneralSettings.h"
#include "game/content/MessPuzzleCurve.h"
#include "game/content/PuzzleConfiguration.h"
#include "game/content/PuzzlePacksSO.h"

using CommonTypes::FloatTriple;
using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PolygonDisplacementRange;
using ShardgramTypeDefs::Puzzles::PolygonDisplacementVolume;
using ShardgramTypeDefs::Puzzles::PuzzleConfiguration;
using ShardgramTypeDefs::Puzzles::PuzzlePacksSO;
using ShardgramTypeDefs::Puzzles::PuzzleSetup;
using ShardgramTypeDefs::Settings::GeneralSettings;
using ShardgramTypeDefs::Settings::MessPuzzleCurve;
using Vantora::Constants;

namespace {

struct MessCase {
  int level;
  float expected;
};

class MessTimeTest : public ::testing::TestWithParam<MessCase> {};

TEST_P(MessTimeTest, DefaultCurveValues) {
  const MessPuzzleCurve curve;
  EXPECT_NEAR(curve.GetMessTime(GetParam().level), GetParam().expected, 1e-3f);
}

// The value is |5 * sin(level)| + level % 15. Level 14 gives 4.953 + 14, and level 15 drops back
// to 3.251 + 0. The remainder keeps the sign of the level, so -16 gives 1.4395 - 1 = 0.4395.
INSTANTIATE_TEST_SUITE_P(Levels, MessTimeTest,
                         ::testing::Values(MessCase{0, 0.f}, MessCase{3, 3.7056f}, MessCase{14, 18.9530f},
                                           MessCase{15, 3.2514f}, MessCase{30, 4.9402f}, MessCase{-16, 0.4395f}));

TEST(MessPuzzleCurve, RoundsLikeTheReference) {
  // The argument is formed in single precision: a large level must use the float product, not the exact one.
  MessPuzzleCurve curve;
  curve.sinFreq = 0.1f;
  curve.linearMOD = 1000000;
  const int level = 123457;
  const float arg = 0.1f * static_cast<float>(level);
  // The sine is taken in double and narrowed to float before the sum. The level is below the
  // modulus, so the remainder is 123457 itself. The comparison is exact, so a change in where
  // rounding happens can make it fail.
  const float expected =
      std::fabs(static_cast<float>(std::sin(static_cast<double>(arg)) * 5.0)) + static_cast<float>(level % 1000000);
  EXPECT_EQ(curve.GetMessTime(level), expected);
}

TEST(MessPuzzleCurve, ZeroModulusLogsAndUsesTheWaveOnly) {
  engine::ScopedLogCapture cap;
  MessPuzzleCurve curve;
  // An integer remainder by zero is undefined in C++, so the curve has to leave that term out.
  curve.linearMOD = 0;
  EXPECT_NEAR(curve.GetMessTime(3), std::fabs(std::sin(3.0) * 5.0), 1e-5);
  EXPECT_TRUE(cap->Contains("linearMOD", engine::LogLevel::Error));
}

TEST(MessPuzzleCurve, ModulusOfMinusOneDoesNotTrap) {
  MessPuzzleCurve curve;
  curve.linearMOD = -1;
  curve.sinAmp = 0;
  // The smallest int % -1 overflows in C++ and stops the program on some processors. With sinAmp
  // at 0 the wave vanishes, so the result is the remainder term alone.
  EXPECT_EQ(curve.GetMessTime(std::numeric_limits<int>::min()), 0.f);
}

TEST(ConstantsIsNull, FloatTriple) {
  EXPECT_TRUE(Constants::IsNull(std::shared_ptr<FloatTriple>()));
  EXPECT_TRUE(Constants::IsNull(std::make_shared<FloatTriple>(0.f, 0.f, 0.f)));
  // Negative zero equals zero, so it counts as unset. There is no tolerance: 0.001 already counts
  // as set.
  EXPECT_TRUE(Constants::IsNull(std::make_shared<FloatTriple>(-0.f, 0.f, 0.f)));
  EXPECT_FALSE(Constants::IsNull(std::make_shared<FloatTriple>(0.f, 0.f, 0.001f)));
}

TEST(ConstantsIsNull, PuzzleSetup) {
  EXPECT_TRUE(Constants::IsNull(std::shared_ptr<PuzzleSetup>()));
  auto setup = std::make_shared<PuzzleSetup>();
  EXPECT_TRUE(Constants::IsNull(setup));
  setup->polygonDisplacementVolume = PolygonDisplacementVolume::SPHERE;
  EXPECT_FALSE(Constants::IsNull(setup));
  // A fresh setup for each field, so that one changed field alone has to make the difference.
  setup = std::make_shared<PuzzleSetup>();
  setup->polygonDisplacementRange = PolygonDisplacementRange::MAX;
  EXPECT_FALSE(Constants::IsNull(setup));
  setup = std::make_shared<PuzzleSetup>();
  setup->magicNumber = 0.5f;
  EXPECT_FALSE(Constants::IsNull(setup));
}

TEST(GeneralSettingsJson, MissingNestedRecordsStayAbsentAndCurveDefaultsApply) {
  GeneralSettings s;
  const auto j = engine::Json::parse(R"({"Name":"G","fastSolutionSec":7,"mpc":{"sinAmp":2},"unknown":1})");
  ASSERT_TRUE(engine::FromJsonValue(j, s));
  EXPECT_EQ(s.Name, "G");
  EXPECT_EQ(s.fastSolutionSec, 7.f);
  EXPECT_EQ(s.drag, nullptr);
  EXPECT_EQ(s.tutorial, nullptr);
  EXPECT_EQ(s.defaultSolutionPrecision, nullptr);
  ASSERT_NE(s.mpc, nullptr);
  EXPECT_EQ(s.mpc->sinAmp, 2.f);
  EXPECT_EQ(s.mpc->sinFreq, 1.f);
  EXPECT_EQ(s.mpc->linearMOD, 15);
  EXPECT_EQ(s.mpc->messDeltaAngle, 0.f);
}

TEST(GeneralSettingsJson, WritesKeysInDeclarationOrderNameFirst) {
  GeneralSettings s;
  s.defaultSolutionPrecision = std::make_shared<FloatTriple>(5.f, 5.f, 10.f);
  const std::string text = engine::ToJsonText(s);
  // With position 0, rfind can match only at the very start, so this tests the prefix.
  EXPECT_EQ(text.rfind(R"({"Name":"","vibrationOn":false,"timeLoaderBetween":0.0,)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("glare":null,"defaultSolutionPrecision":{"x":5.0,"y":5.0,"z":10.0}})"), std::string::npos)
      << text;
}

TEST(CatalogueJson, SharedPuzzlesAndAbsentEntries) {
  PuzzlePacksSO so;
  const auto j = engine::Json::parse(
      R"({"PacksList":[null,{"packUID":"p","playCond":1,"needToUnlock":4,"puzzles":[{"puzzleUID":"a","playCond":2}]}]})");
  ASSERT_TRUE(engine::FromJsonValue(j, so));
  ASSERT_EQ(so.PacksList.size(), 2u);
  // A null entry keeps its place in the list, so the indexes of later packs don't shift.
  EXPECT_EQ(so.PacksList[0], nullptr);
  const PackInfo& pack = *so.PacksList[1];
  EXPECT_EQ(pack.needToUnlock, 4u);
  ASSERT_EQ(pack.puzzles.size(), 1u);
  EXPECT_EQ(pack.puzzles[0]->puzzleUID, "a");
  EXPECT_EQ(pack.puzzles[0]->playCond, ShardgramTypeDefs::Puzzles::PuzzlePlayConditions::ADS);
}

TEST(PuzzleConfigurationCopy, DeepCopiesNestedRecords) {
  PuzzleConfiguration original;
  const auto j = engine::Json::parse(
      R"({"difficulties":[{"solutionCount":4,"solutionPrecision":{"x":1,"y":2,"z":3}}],"puzzleSetup":null,"Scale":1})");
  ASSERT_TRUE(engine::FromJsonValue(j, original));
  PuzzleConfiguration copy;
  engine::FieldTraits<PuzzleConfiguration>::Copy(copy, original, engine::CopyMap{});
  ASSERT_EQ(copy.difficulties.size(), 1u);
  ASSERT_NE(copy.difficulties[0], original.difficulties[0]);
  // Writes through the copy: if the nested record were shared, the original would change from 1 to
  // 9.
  copy.difficulties[0]->solutionPrecision->x = 9;
  EXPECT_EQ(original.difficulties[0]->solutionPrecision->x, 1.f);
  EXPECT_EQ(copy.puzzleSetup, nullptr);
  EXPECT_EQ(copy.difficulties[0]->initialPosition, nullptr);
}

}  // namespace
