#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/platform/GameContext.h"
#include "game/puzzle/MeshEffectChanger.h"
#include "game/puzzle/PuzzlePieceRotation.h"
#include "game/puzzle/PuzzleSettings.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/SolutionRules.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

using test::DefaultConfiguration;
using test::MakeDifficulty;
using test::PuzzleWorld;
using test::Triple;

// A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
// matters because rounding can push the dot product slightly above it, and acos would then return
// NaN. Example: a quarter turn against no turn gives a dot product of 0.7071, acos gives 45
// degrees and doubling gives 90.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
  const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2.f * std::acos(d) * engine::kRad2Deg;
}

// ---- difficulty rules ----

TEST(ShardgramDifficultyTest, NormalUsesTheSettingsCountAndAtLeast15DegreesOfZ) {
  PuzzleSettingsValues s;
  s.normalDifficultySolutionCount = 6;
  // The settings must be in force before the puzzle is created, because Init reads them.
  ScopedPuzzleSettings scope(s);
  PuzzleWorld w;
  Shardgram* p = w.Create(1);
  // The settings' 6 wins over the template's 4, the z tolerance of 10 is raised to 15, and the
  // mess time is 15 s although the template says 0.
  EXPECT_EQ(p->PuzzleDifficulty->solutionCount, 6);
  EXPECT_FLOAT_EQ(p->PuzzleDifficulty->solutionPrecision->z, 15.f);
  EXPECT_FLOAT_EQ(p->MessTimeUntilSolutionWillBeAvailable, 15.f);
  // The template's record is untouched by the play.
  EXPECT_FLOAT_EQ(p->Configuration.difficulties[1]->solutionPrecision->z, 10.f);
  EXPECT_EQ(p->Configuration.difficulties[1]->solutionCount, 4);
}

// Without a precision of its own, a puzzle falls back on the settings' default. The normal
// difficulty must raise z on a copy of it: raised in place, the default would stay at 15 and the
// base puzzle created afterwards would play with it.
TEST(ShardgramDifficultyTest, NormalOnTheSharedDefaultLeavesTheDefaultAlone) {
  auto config = DefaultConfiguration();
  config.difficulties[1]->solutionPrecision = nullptr;  // relies on the default (5, 5, 10)
  config.difficulties[0]->solutionPrecision = nullptr;
  PuzzleWorld w(config);
  Shardgram* normal = w.Create(1);
  EXPECT_FLOAT_EQ(normal->PuzzleDifficulty->solutionPrecision->z, 15.f);
  EXPECT_FLOAT_EQ(PuzzleSettings::GetSolutionPrecision().z, 10.f);
  Shardgram* base = w.Create(0);
  EXPECT_FLOAT_EQ(base->PuzzleDifficulty->solutionPrecision->x, 5.f);
  EXPECT_FLOAT_EQ(base->PuzzleDifficulty->solutionPrecision->z, 10.f);
}

// The hard difficulty's grey stays through the reveal and goes when it ends (UnframedDuration after it starts).
TEST(ShardgramRevealTest, HardGreyIsLiftedWhenTheRevealEnds) {
  PuzzleWorld w;
  Shardgram* p = w.Create(2);
  MeshEffectChanger* fx = p->MeshEffectChanger.Get();
  ASSERT_FLOAT_EQ(fx->unframedMaterial->GetFloat("_IsGreyScale"), 1.f);
  // Shortened so that the two waits bracket the end: 27 frames are 0.45 s and 33 frames are 0.55
  // s.
  fx->UnframedDuration = 0.5f;
  // False asks for a reveal without the glare, so the unframed material must still be in use at
  // the end.
  fx->SetUnframeEffect(false);
  w.Seconds(0.45f);
  EXPECT_FLOAT_EQ(fx->unframedMaterial->GetFloat("_IsGreyScale"), 1.f) << "still grey during the reveal";
  EXPECT_FLOAT_EQ(fx->PolyPieceMaterial->GetFloat("_IsGreyScale"), 1.f);
  w.Seconds(0.1f);
  EXPECT_FLOAT_EQ(fx->unframedMaterial->GetFloat("_IsGreyScale"), 0.f) << "its colour is back";
  EXPECT_FLOAT_EQ(fx->PolyPieceMaterial->GetFloat("_IsGreyScale"), 0.f);
  EXPECT_EQ(fx->MeshRenderer->SharedMaterial(), fx->unframedMaterial) << "no glare was asked for";
}

// A template without a wireframe material shows the unframed material but plays no reveal: the pieces stay,
// the reveal's clock is not set and neither the glare nor the colour change follows.
TEST(ShardgramRevealTest, WithoutAWireframeMaterialThereIsNoReveal) {
  PuzzleWorld w;
  Shardgram* p = w.Create(2);
  MeshEffectChanger* fx = p->MeshEffectChanger.Get();
  fx->wireframeMaterial = nullptr;
  // A negative start time cannot come from the world's clock, so any write by the reveal would
  // show.
  fx->unframedMaterial->SetFloat("_StartTime", -7.f);
  const bool wholeShownBefore = fx->GetGameObject().ActiveSelf();
  // The glare is asked for here, so its absence later shows that the whole sequence was dropped
  // and not just a part nobody requested.
  fx->SetUnframeEffect(true);
  EXPECT_EQ(fx->MeshRenderer->SharedMaterial(), fx->unframedMaterial);
  EXPECT_EQ(fx->GetGameObject().ActiveSelf(), wholeShownBefore);
  EXPECT_TRUE(p->PuzzlePiecesParent->ActiveSelf());
  EXPECT_FLOAT_EQ(fx->unframedMaterial->GetFloat("_StartTime"), -7.f);
  // The wait goes past the time at which the glare and the colour change would have come.
  w.Seconds(fx->UnframedDuration + 0.5f);
  EXPECT_EQ(fx->MeshRenderer->SharedMaterial(), fx->unframedMaterial) << "no glare";
  EXPECT_FLOAT_EQ(fx->unframedMaterial->GetFloat("_IsGreyScale"), 1.f) << "nothing was scheduled";
}

TEST(ShardgramDifficultyTest, HardHas30SecondsOfMessAndGreyPieces) {
  auto config = DefaultConfiguration();
  // A template value other than 30 shows that the hard difficulty sets its own mess time and
  // ignores this one.
  config.messTime = 3;
  PuzzleWorld w(config);
  Shardgram* p = w.Create(2);
  EXPECT_FLOAT_EQ(p->MessTimeUntilSolutionWillBeAvailable, 30.f);
  const auto& grey = p->MeshEffectChanger->PolyPieceMaterial;
  EXPECT_FLOAT_EQ(grey->GetFloat("_IsGreyScale"), 1.f);
  EXPECT_FLOAT_EQ(p->MeshEffectChanger->unframedMaterial->GetFloat("_IsGreyScale"), 1.f);
  // Leaving without a solve gives the shared material its colour back.
  bool left = false;
  // The grey is cleared inside the call, before any frame runs. The callback comes later: not
  // within 3 frames (0.05 s), but by 9 frames (0.15 s).
  p->Disappear(false, [&] { left = true; });
  EXPECT_FLOAT_EQ(grey->GetFloat("_IsGreyScale"), 0.f);
  w.Steps(3);
  EXPECT_FALSE(left);
  w.Seconds(0.1f);
  EXPECT_TRUE(left);
}

struct MessCase {
  const char* name;
  float configuredMessTime;
  int numSolved;
  float expected;
};

class ShardgramMessTimeTest : public ::testing::TestWithParam<MessCase> {};

// On the base difficulty a template value of zero or more is used as it stands, so 0 really means
// no mess. The negative value -1 hands the choice to the settings' curve.
TEST_P(ShardgramMessTimeTest, BaseDifficultyTakesTheTemplateOrTheCurve) {
  const MessCase& c = GetParam();
  PuzzleSettingsValues s;
  // The test curve is 0 below three solved puzzles and n + 0.5 from there, so 14 solved gives
  // 14.5, a value that cannot be confused with the template's 7 or 0.
  s.messTime = [](int n) { return n < 3 ? 0.f : static_cast<float>(n) + 0.5f; };
  ScopedPuzzleSettings scope(s);
  auto config = DefaultConfiguration();
  config.messTime = c.configuredMessTime;
  PuzzleWorld w(config);
  EXPECT_FLOAT_EQ(w.Create(0, c.numSolved)->MessTimeUntilSolutionWillBeAvailable, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShardgramMessTimeTest,
                         ::testing::Values(MessCase{"template value", 7, 14, 7}, MessCase{"template zero", 0, 14, 0},
                                           MessCase{"curve below three solved", -1, 2, 0},
                                           MessCase{"curve", -1, 14, 14.5f}));

// The default list has three entries, so level 7 is out of range. The puzzle still reports 7, but
// the start (40, 60) is that of entry zero.
TEST(ShardgramDifficultyTest, LevelBeyondTheListPlaysEntryZero) {
  PuzzleWorld w;
  Shardgram* p = w.Create(7);
  EXPECT_EQ(p->Difficulty, 7);
  EXPECT_FLOAT_EQ(p->InitialPosition->x, 40.f);
  EXPECT_FLOAT_EQ(p->InitialPosition->y, 60.f);
}

TEST(ShardgramDifficultyTest, BadValuesAreLoggedAndCorrected) {
  auto config = DefaultConfiguration();
  // Both numbers are just out of bounds: a count of 2 becomes 3, and a coefficient of exactly 1
  // becomes 1.1.
  config.difficulties[0] = MakeDifficulty(2, 1.f, Triple(5, 5, 10), Triple(10, 10, 0));
  config.Scale = 0.001f;
  PuzzleWorld w(config);
  // Logging is captured after the template has been built, so the messages come from creating the
  // puzzle.
  engine::ScopedLogCapture log;
  Shardgram* p = w.Create(0);
  EXPECT_EQ(p->PuzzleDifficulty->solutionCount, 3);
  EXPECT_FLOAT_EQ(p->PuzzleDifficulty->rotationDumpCoef, 1.1f);
  EXPECT_FLOAT_EQ(p->Configuration.Scale, 1.f);
  EXPECT_TRUE(log->Contains("[ERROR] test_Obj Solution Count can't be less than 3! (Yet:))", engine::LogLevel::Error));
  EXPECT_TRUE(
      log->Contains("[ERROR] test_ObjRotationDumpCoef can't be less or equal to 1! (Yet:))", engine::LogLevel::Error));
  EXPECT_TRUE(log->Contains("Scale is NULL!", engine::LogLevel::Error));
}

// Zero is a legal count even though 1 and 2 are below the minimum of 3, so it must be neither
// raised nor logged.
TEST(ShardgramDifficultyTest, ZeroAndThreeSolutionsAreValid) {
  for (uint16_t n : {0, 3, 12}) {
    auto config = DefaultConfiguration();
    config.difficulties[0]->solutionCount = n;
    PuzzleWorld w(config);
    engine::ScopedLogCapture log;
    EXPECT_EQ(w.Create(0)->PuzzleDifficulty->solutionCount, n);
    EXPECT_FALSE(log->Contains("Solution Count"));
  }
}

// A count above one per degree would make the period between solutions zero (a division by zero in the roll).
TEST(ShardgramDifficultyTest, SolutionCountAboveOnePerDegreeIsLimitedWithAnError) {
  // In whole degrees 360 / 360 is 1 but 360 / 361 is 0, so 360 is the last count accepted as it
  // is. 65535 is the largest value the field can hold.
  struct Case {
    uint16_t stored;
    uint16_t played;
    bool logged;
  };
  for (const Case& c : {Case{360, 360, false}, Case{361, 360, true}, Case{1000, 360, true}, Case{65535, 360, true}}) {
    SCOPED_TRACE(c.stored);
    auto config = DefaultConfiguration();
    config.difficulties[0]->solutionCount = c.stored;
    PuzzleWorld w(config);
    engine::ScopedLogCapture log;
    Shardgram* p = w.Create(0);
    EXPECT_EQ(p->PuzzleDifficulty->solutionCount, c.played);
    EXPECT_EQ(log->Contains("Solution Count " + std::to_string(c.stored) + " is more than 360"), c.logged);
    w.world.Step(1.f / 60.f);  // the roll rule runs with the limited count
  }
  PuzzleSettingsValues s;
  // The count from the settings takes another route than the template's, so it gets its own check
  // against the same limit.
  s.normalDifficultySolutionCount = 5000;
  ScopedPuzzleSettings scope(s);
  PuzzleWorld w;
  engine::ScopedLogCapture log;
  EXPECT_EQ(w.Create(1)->PuzzleDifficulty->solutionCount, 360) << "the settings' normal count is limited too";
  EXPECT_TRUE(log->Contains("Solution Count 5000 is more than 360", engine::LogLevel::Error));
}

TEST(ShardgramDifficultyTest, MissingInitialPositionIsARandomStartInItsRanges) {
  engine::Random::Seed(11);
  // 300 draws test the edges of the ranges. A tilt of at least 50 degrees on x and y keeps a
  // random start well away from facing the viewer, while z may be anywhere on the circle. The
  // floor check shows that whole degrees are drawn.
  for (int i = 0; i < 300; ++i) {
    auto p = Shardgram::ValidateInitialPosition(nullptr);
    ASSERT_TRUE(p);
    EXPECT_GE(p->x, 50);
    EXPECT_LE(p->x, 179);
    EXPECT_GE(p->y, 50);
    EXPECT_LE(p->y, 179);
    EXPECT_GE(p->z, 0);
    EXPECT_LE(p->z, 359);
    EXPECT_EQ(p->x, std::floor(p->x));
  }
  // An all-zero initial position was dropped by the copy, so it also starts at random.
  auto copy = Shardgram::CopyPuzzleDifficulty(*MakeDifficulty(4, 2, Triple(0, 0, 0), Triple(0, 0, 0)));
  EXPECT_FALSE(copy->initialPosition);
  EXPECT_FALSE(copy->solutionPrecision);
}

// ---- tutorial ----

struct TutorCase {
  int tutorLock;
  EDragAxisLock lock;
  engine::Vec3 limits;
  engine::Vec3 initial;
  float precisionX;
};

class ShardgramTutorTest : public ::testing::TestWithParam<TutorCase> {};

// The lock number picks the drag lock, its limits and the starting turn together. The drag must be
// off until the appearance ends, so the player cannot interrupt a tutorial's opening.
TEST_P(ShardgramTutorTest, LocksTheDragAndSetsTheStart) {
  const TutorCase& c = GetParam();
  PuzzleWorld w;
  Shardgram* p = w.Create(0, 0, false, c.tutorLock);
  EXPECT_TRUE(p->IsTutor);
  EXPECT_EQ(p->DragAndRotate()->AxisLock, c.lock);
  EXPECT_EQ(p->DragAndRotate()->AxisLimits, c.limits);
  EXPECT_FLOAT_EQ(p->InitialPosition->x, c.initial.x);
  EXPECT_FLOAT_EQ(p->InitialPosition->y, c.initial.y);
  EXPECT_FLOAT_EQ(p->InitialPosition->z, c.initial.z);
  EXPECT_FLOAT_EQ(p->PuzzleDifficulty->solutionPrecision->x, c.precisionX);
  EXPECT_FLOAT_EQ(p->MessTimeUntilSolutionWillBeAvailable, 0.f);
  EXPECT_FLOAT_EQ(p->MessDeltaAngle, 0.f);
  EXPECT_FALSE(p->DragAndRotate()->IsEnabled());
  w.Seconds(2.1f);  // the appearance's end enables it again
  EXPECT_TRUE(p->DragAndRotate()->IsEnabled());
}

// Lock 0 fixes x and leaves a turn about y, starting at 50 with a limit of 75; lock 1 is the same
// with the axes swapped. Lock 2 starts tilted on the three axes and widens the x tolerance from 5
// to 35.
INSTANTIATE_TEST_SUITE_P(Cases, ShardgramTutorTest,
                         ::testing::Values(TutorCase{0, EDragAxisLock::X, {0, 75, 0}, {0, 50, 0}, 5},
                                           TutorCase{1, EDragAxisLock::Y, {75, 0, 0}, {50, 0, 0}, 5},
                                           TutorCase{2, EDragAxisLock::XY, {0, 0, 0}, {35, -43, 16}, 35}));

// The two events may disagree: the first passes on the result of the timing alone, and the second
// takes the tutorial into account and reports slow.
TEST(ShardgramTutorTest, TutorialSolveIsNeverFast) {
  PuzzleWorld w;
  Shardgram* p = w.Create(0, 0, false, 0);
  std::vector<bool> fast;
  p->EventOnPuzzleSolve.Add([&](const auto&, bool f, uint8_t) { fast.push_back(f); });
  p->EventOnPuzzleSolveEnd.Add([&](const auto&, bool f, uint8_t) { fast.push_back(f); });
  w.Seconds(2.1f);
  // Two degrees about y is inside the 5 degree tolerance.
  w.SetRootEuler({0, 2, 0});
  w.Seconds(3.f);
  ASSERT_EQ(fast.size(), 2u);
  EXPECT_TRUE(fast[0]);  // the raw timing test
  EXPECT_FALSE(fast[1]);
}

// ---- the play ----

class ShardgramPlayTest : public ::testing::Test {
 protected:
  // Each event is kept as one string with its puzzle, speed and difficulty, so a single comparison
  // checks the payload along with the order.
  void Record(Shardgram* p) {
    p->EventOnPuzzleSolve.Add([this](const auto& d, bool f, uint8_t diff) {
      events.push_back("solve:" + d.puzzleUID + ":" + (f ? "fast" : "slow") + ":" + std::to_string(diff));
    });
    p->EventOnPuzzleSolveEnd.Add([this](const auto& d, bool f, uint8_t diff) {
      events.push_back("end:" + d.puzzleUID + ":" + (f ? "fast" : "slow") + ":" + std::to_string(diff));
    });
  }
  PuzzleWorld w;
  std::vector<std::string> events;
};

TEST_F(ShardgramPlayTest, AppearsFromTheFlippedHalfSizeToItsRestingPlace) {
  Shardgram* p = w.Create(0);
  EXPECT_FLOAT_EQ(w.Root().LocalScale().x, 0.5f);
  // The start is the resting place (40, 60, 0) with 180 degrees added on x and y and a roll of 90.
  EXPECT_LT(AngleBetween(w.Root().Rotation(), engine::EulerToQuat({220, 240, 90})), 0.01f);
  // The factor is 0 during the appearance and is set when it ends.
  EXPECT_FLOAT_EQ(p->FreqMulDeg2Rad, 0.f);
  w.Seconds(2.05f);
  EXPECT_FALSE(p->AppearTween.IsValid());
  EXPECT_FLOAT_EQ(w.Root().LocalScale().x, 1.f);
  EXPECT_LT(AngleBetween(w.Root().Rotation(), engine::EulerToQuat({40, 60, 0})), 0.01f);
  EXPECT_FLOAT_EQ(p->FreqMulDeg2Rad, 2.f * SolutionRules::kDeg2Rad);
  EXPECT_GT(p->GameStartedTime, 2.f);
}

// With reduced motion the half turns and the growth of the entrance pass in 0.3 s, to the same resting place.
TEST_F(ShardgramPlayTest, ReducedMotionShortensTheEntrance) {
  static engine::MemoryPrefStore prefs;  // outlives the world, whose teardown may still ask
  prefs.SetInt(GameContext::REDUCED_MOTION_KEY, 1);
  GameContext::Services services;
  services.prefs = &prefs;
  w.world.AddSystem<GameContext>(services);
  Shardgram* p = w.Create(0);
  w.Seconds(0.2f);
  EXPECT_TRUE(p->AppearTween.IsValid());
  w.Seconds(0.15f);
  EXPECT_FALSE(p->AppearTween.IsValid());
  EXPECT_FLOAT_EQ(w.Root().LocalScale().x, 1.f);
  EXPECT_LT(AngleBetween(w.Root().Rotation(), engine::EulerToQuat({40, 60, 0})), 0.01f);
}

TEST_F(ShardgramPlayTest, SolvesWithBothEventsInOrderAndEndsFacingTheViewer) {
  Shardgram* p = w.Create(0);
  Record(p);
  p->DisableMess();
  w.Seconds(2.1f);
  // This is off on each axis but inside the tolerances (5, 5, 10): 3 on x, 356 is 4 short of a
  // full turn on y, and 95 is 5 past the solution at 90.
  w.SetRootEuler({3, 356, 95});
  // Just over a second guarantees that one of the checks made each second falls in this wait.
  w.Seconds(1.1f);
  ASSERT_TRUE(p->IsSolved);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "solve:test:fast:0");
  EXPECT_FALSE(p->DragAndRotate()->IsEnabled());
  w.Seconds(1.6f);  // 0.5 s to face the viewer, 1 s to straighten
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], "end:test:fast:0");
  EXPECT_LT(AngleBetween(w.Root().Rotation(), engine::QuatIdentity()), 0.01f);
  // The whole picture takes over from the pieces, then the glare runs.
  MeshEffectChanger* fx = p->MeshEffectChanger.Get();
  EXPECT_TRUE(fx->GetGameObject().ActiveSelf());
  EXPECT_FALSE(p->PuzzlePiecesParent->ActiveSelf());
  EXPECT_EQ(fx->MeshRenderer->SharedMaterial(), fx->unframedMaterial);
  // The reveal starts only once the picture is straight, about 2 s of appearance, 1 s to the check
  // and 1.5 s of turning after creation.
  EXPECT_GT(fx->unframedMaterial->GetFloat("_StartTime"), 4.f);
  EXPECT_FLOAT_EQ(fx->unframedMaterial->GetFloat("_Duration"), 1.f);
  // The reveal's duration is 1 s, so the glare material has taken its place by now, with a later
  // start time of its own.
  w.Seconds(1.1f);
  EXPECT_EQ(fx->MeshRenderer->SharedMaterial(), fx->glareMaterial);
  EXPECT_GT(fx->glareMaterial->GetFloat("_StartTime"), fx->unframedMaterial->GetFloat("_StartTime"));
  w.Seconds(3.f);
  EXPECT_EQ(events.size(), 2u);  // once per play
}

TEST_F(ShardgramPlayTest, NoSolveWhileTheMessAngleIsLeft) {
  // The mess time outlasts the appearance, whose own turning would otherwise pay the angle off.
  auto config = DefaultConfiguration();
  config.messTime = 4;
  PuzzleWorld w(config);
  Shardgram* p = w.Create(0);
  w.Seconds(2.1f);
  // This orientation is a solution, so what holds the solve back is the mess alone.
  w.SetRootEuler({0, 0, 0});
  // The clock is at 3.1 s here, before the mess time of 4 s; two more seconds take it past.
  w.Seconds(1.f);
  EXPECT_FALSE(p->bMessSolutionAvailable);
  w.Seconds(2.f);
  EXPECT_TRUE(p->bMessSolutionAvailable);
  EXPECT_FALSE(p->IsSolved);
  // With the time served, 30 degrees of mess are still owed, and standing still on a solution does
  // not reduce them.
  EXPECT_FLOAT_EQ(p->MessDeltaAngle, 30.f);
  // Turning the roll pays the mess off: 3 degrees of roll per degree of mess.
  for (float z = 0; z <= 90.f; z += 1.f) {
    // The turn goes one degree a frame up to 90, and 90 / 3 covers the 30 degrees owed.
    w.SetRootEuler({0, 0, z});
    w.Steps(1);
  }
  EXPECT_LT(p->MessDeltaAngle, 5.f);
  w.SetRootEuler({0, 0, 90});
  w.Seconds(1.1f);
  EXPECT_TRUE(p->IsSolved);
}

// Each frame pays off a third of that frame's change of roll (not the change since the mess became payable).
// 360 solutions make the roll equal the root's z at whole degrees, so the table's numbers are the rule's own.
TEST(ShardgramMessCountDownTest, EachFramePaysAThirdOfItsRollChange) {
  struct Case {
    std::vector<float> zs;  // the root's z, one per frame, after a frame at z = 0
    float paidOff;
  };
  // The first row turns 12 degrees in total and pays 4. The second ends where it began but also
  // travels 12, so it pays 4 as well; a net measure would pay nothing.
  const Case cases[] = {
      {{3, 6, 9, 12}, 4.f},  // 3 degrees a frame: 1 degree a frame
      {{3, 0, 3, 0}, 4.f},   // back and forth: every frame's own change counts
      {{30, 60}, 20.f},      // 30 degrees a frame: 10 a frame
      {{0, 0, 0}, 0.f},      // no turn, nothing paid
      {{9}, 3.f},
  };
  for (const Case& c : cases) {
    auto config = DefaultConfiguration();
    config.messTime = 4;
    config.difficulties[0]->solutionCount = 360;
    PuzzleWorld w(config);
    Shardgram* p = w.Create(0);
    w.Seconds(4.2f);
    ASSERT_TRUE(p->bMessSolutionAvailable);
    w.SetRootEuler({0, 0, 0});
    // The jump from the resting place to z = 0 is itself a change of roll. These frames absorb it
    // before the starting amount is read, so it does not count as part of the case.
    w.Steps(2);
    const float before = p->MessDeltaAngle;
    // The dearest case pays 20, so more than 25 left means that no case can run out and hide part
    // of its payment.
    ASSERT_GT(before, 25.f);
    for (float z : c.zs) {
      w.SetRootEuler({0, 0, z});
      w.Steps(1);
    }
    EXPECT_NEAR(before - p->MessDeltaAngle, c.paidOff, 1e-3f) << "after " << c.zs.size() << " frames";
  }
}

// The fast-solve clock starts when the appearance ends, not when the puzzle is created: the check runs once a
// second from then, so turning to the solution 3.5 s after the appearance is seen at 4 s (fast, under 5 s) and
// 5.5 s after it at 6 s (slow).
TEST_F(ShardgramPlayTest, FastSolveIsTimedFromTheEndOfTheAppearance) {
  // The two times fall on either side of the 5 s limit, with the checks that see them at 4 s and 6
  // s.
  for (const auto& [after, fast] : {std::pair{3.5f, true}, std::pair{5.5f, false}}) {
    PuzzleWorld pw;
    Shardgram* p = pw.Create(0);
    std::vector<bool> seen;
    p->EventOnPuzzleSolve.Add([&](const auto&, bool f, uint8_t) { seen.push_back(f); });
    p->DisableMess();
    pw.Seconds(2.05f);
    ASSERT_FALSE(p->AppearTween.IsValid());
    // This is the resting place, which is no solution, so the checks made while waiting find
    // nothing.
    pw.SetRootEuler({40, 60, 0});
    // The test is already 0.05 s past the end of the appearance, so that much is taken off the
    // wait.
    pw.Seconds(after - 0.05f);
    pw.SetRootEuler({0, 0, 0});
    // One second reaches the next check in both cases: from 3.5 s past 4 s, and from 5.5 s past 6
    // s.
    pw.Seconds(1.f);
    ASSERT_EQ(seen.size(), 1u) << after;
    EXPECT_EQ(seen[0], fast) << after;
  }
}

// Leaving grows the puzzle to 1.5 times its size over 2 s, eased out (quadratic): 1.375 at half time.
TEST_F(ShardgramPlayTest, DisappearGrowsToOneAndAHalfInTwoSeconds) {
  Shardgram* p = w.Create(0);
  w.Seconds(2.1f);
  p->Disappear(false, [] {});
  struct Sample {
    float at;
    float scale;
  };
  float now = 0;
  // Quadratic easing out at half time gives 1 - 0.5 * 0.5 = 0.75 of the growth, so 1 + 0.5 * 0.75
  // = 1.375. The sample at 3 s shows that the size then holds. The times are absolute, so each
  // wait is the difference from the last.
  for (const Sample& s : {Sample{1.f, 1.375f}, Sample{2.f, 1.5f}, Sample{3.f, 1.5f}}) {
    w.Seconds(s.at - now);
    now = s.at;
    EXPECT_NEAR(w.Root().LocalScale().x, s.scale, 0.01f) << "at " << s.at << " s";
  }
}

TEST_F(ShardgramPlayTest, SlowSolveIsNotFast) {
  Shardgram* p = w.Create(1);
  Record(p);
  p->DisableMess();
  // The extra 6 s puts the solve beyond the 5 s limit, counted from the end of the appearance.
  w.Seconds(2.1f + 6.f);
  w.SetRootEuler({0, 0, 0});
  w.Seconds(4.f);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "solve:test:slow:1");
  EXPECT_EQ(events[1], "end:test:slow:1");
}

// With three solutions 120 degrees apart, a roll of 47 is 47 and 73 degrees from the nearest two,
// far outside the tolerance of 10. It solves because the hint removes the condition on z; the 1
// degree tilts on x and y still have to be within theirs.
TEST_F(ShardgramPlayTest, HintMakesAnyZSolveAndPiecesRollWithThePuzzle) {
  auto config = DefaultConfiguration();
  config.difficulties[0]->solutionCount = 3;
  PuzzleWorld hw(config);
  Shardgram* p = hw.Create(0);
  hw.Seconds(2.1f);
  p->OnHintAdComplete();
  hw.SetRootEuler({1, 1, 47});
  hw.Steps(1);
  // After the hint the pieces take the root's own z as their roll.
  EXPECT_FLOAT_EQ(p->PuzzlePieceRollAngle, hw.Root().EulerAngles().z);
  hw.Seconds(1.1f);
  EXPECT_TRUE(p->IsSolved);
}

TEST_F(ShardgramPlayTest, FirstDragEndsTheAppearanceAndStartsTheClock) {
  Shardgram* p = w.Create(0);
  w.Seconds(0.5f);
  ASSERT_TRUE(p->AppearTween.IsPlaying());
  // Press and hold at the same point begin a drag without moving, so any change of rotation seen
  // below would come from the appearance.
  p->DragAndRotate()->PressAt({0, 0});
  p->DragAndRotate()->HoldAt({0, 0});
  EXPECT_FALSE(p->AppearTween.IsValid());
  // The clock for a fast solve starts at the interruption, 0.5 s in, and not at the planned end of
  // the appearance.
  EXPECT_NEAR(p->GameStartedTime, 0.5f, 0.02f);
  EXPECT_GT(p->FreqMulDeg2Rad, 0.f);
  // The rotation stays where the appearance had brought it; the scale runs on.
  const engine::Quat held = w.Root().Rotation();
  w.Steps(10);
  EXPECT_LT(AngleBetween(w.Root().Rotation(), held), 0.01f);
  EXPECT_GT(w.Root().LocalScale().x, 0.5f);
  EXPECT_LT(w.Root().LocalScale().x, 1.f);
}

// The turn goes to 150 degrees about y and keeps the roll of 30. It is visible after one frame, so
// it is a jump and not an animation.
TEST_F(ShardgramPlayTest, SecondHintLocksXAndTurnsTo150) {
  Shardgram* p = w.Create(0);
  w.Seconds(2.1f);
  w.SetRootEuler({0, 0, 30});
  p->LockAxisForHint(EDragAxisLock::X);
  EXPECT_EQ(p->DragAndRotate()->AxisLock, EDragAxisLock::X);
  w.Steps(1);
  EXPECT_LT(AngleBetween(w.Root().Rotation(), engine::EulerToQuat({0, 150, 30})), 0.01f);
}

// The root is tilted by 30 and 40 degrees, yet each piece must show no tilt of its own, just the
// controller's roll. This is what keeps the pieces facing the viewer while their parent turns.
TEST_F(ShardgramPlayTest, PiecesKeepTheirFacingAndRollByTheController) {
  Shardgram* p = w.Create(0);
  p->OnHintAdComplete();
  w.Seconds(2.1f);
  w.SetRootEuler({30, 40, 20});
  w.Steps(1);
  engine::Transform& pieces = p->PuzzlePiecesParent->GetTransform();
  for (size_t i = 0; i < pieces.ChildCount(); ++i) {
    const engine::Quat expected = engine::EulerToQuat({0, 0, p->PuzzlePieceRollAngle});
    EXPECT_LT(AngleBetween(pieces.Child(i)->Rotation(), expected), 0.05f);
  }
}

// Progress is worked out from the present rotation, so no frame has to run in between. A roll of
// 180 is one of the four solutions and gives exactly 1, while 10 degrees of tilt cost 10 / 450 and
// leave about 0.978.
TEST_F(ShardgramPlayTest, ProgressIsOneAtASolvingOrientation) {
  Shardgram* p = w.Create(0);
  w.SetRootEuler({0, 0, 180});
  EXPECT_FLOAT_EQ(p->GetSolutionProgress(), 1.f);
  w.SetRootEuler({10, 0, 0});
  EXPECT_NEAR(p->GetSolutionProgress(), 1.f - 10.f / 450.f, 1e-4f);
}

// A null puzzle is reported under the object's own name, and the component must still survive a
// frame, using a roll of 0.
TEST(PuzzlePieceRotationTest, MissingPuzzleIsLogged) {
  engine::World world;
  auto* rotation = world.CreateObject("Piece7")->AddComponent<PuzzlePieceRotation>();
  engine::ScopedLogCapture log;
  rotation->Init(nullptr);
  EXPECT_TRUE(log->Contains("Piece7 [ERROR] Shardgram parent object is not set!", engine::LogLevel::Error));
  world.Step(test::kFrame);  // rolls by 0 without a puzzle
  EXPECT_FLOAT_EQ(rotation->InitialEulerAngles.z, 0.f);
}

}  // namespace
}  // namespace Vantora
