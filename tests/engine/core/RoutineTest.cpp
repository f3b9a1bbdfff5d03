/*
 * Tests coroutines that run on the world's frames and belong to a component. StartRoutine runs the
 * body up to its first co_await, and later world steps resume it once its wait is over: a frame, a
 * time, a condition, another routine or an async operation. The tests also check that a routine
 * ends when it is stopped or when its owner is deactivated or destroyed, and that nothing stays
 * registered afterwards. Results go through pointers to locals of the test, which have to outlive
 * the steps that resume the routine.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

class Host : public Component {
 public:
  REFLECT(Host)
};

// With n = 3 it records the frame numbers 0, 1 and 2, then needs a third resume to leave the loop
// and write the -1 that marks a normal end.
Routine CountFrames(std::vector<int64_t>* seen, const World* w, int n) {
  for (int i = 0; i < n; ++i) {
    seen->push_back(w->GetTime().frameCount);
    co_await NextFrame{};
  }
  seen->push_back(-1);
}

Routine WaitThenMark(float seconds, bool* done) {
  co_await WaitSeconds{seconds};
  *done = true;
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner begin");
  co_await NextFrame{};
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer begin");
  co_await Inner(log);
  log->push_back("outer after inner");
}

// Has no end of its own, so any halt in the count comes from outside the routine.
Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

// Members are initialised in declaration order, so the world exists before the object and the
// object before its component.
class RoutineTest : public ::testing::Test {
 protected:
  World world;
  GameObject* go = world.CreateObject("host");
  Host* host = go->AddComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
  std::vector<int64_t> seen;
  host->StartRoutine(CountFrames(&seen, &world, 3));
  ASSERT_EQ(seen, (std::vector<int64_t>{0}));
  world.Step(0.1f);
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2, -1}));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitSecondsUsesGameTime) {
  bool done = false;
  // The waited time adds up to 0.1 and 0.2 after two steps, short of 0.25, and passes it at 0.3 in
  // the third.
  host->StartRoutine(WaitThenMark(0.25f, &done));
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_FALSE(done);
  world.Step(0.1f);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame) {
  bool done = false;
  // A wait of zero suspends all the same, so the flag is still false when StartRoutine returns,
  // and even a step of zero length is enough to resume it.
  host->StartRoutine(WaitThenMark(0.f, &done));
  EXPECT_FALSE(done);
  world.Step(0.f);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NestedRoutineRunsLikeACall) {
  std::vector<std::string> log;
  host->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
  // One step finishes the inner routine and continues the outer one, so returning from a nested
  // routine costs no extra frame.
  world.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer after inner"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitForHandle) {
  bool flag = false;
  std::vector<std::string> log;
  // The lambda takes pointers as parameters instead of capturing. Parameters are copied into the
  // coroutine frame, while captures stay in the lambda object and would dangle if it were gone at
  // a resume.
  auto waiter = [](bool* f, std::vector<std::string>* l) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    l->push_back("flag seen");
  };
  RoutineHandle h = host->StartRoutine(waiter(&flag, &log));
  auto follower = [](RoutineHandle other, std::vector<std::string>* l) -> Routine {
    co_await other;
    l->push_back("after other");
  };
  host->StartRoutine(follower(h, &log));
  world.Step(0.1f);
  EXPECT_TRUE(log.empty());
  flag = true;
  // The first of these steps sees the flag. The second gives the follower time to notice the end
  // of the other routine, so the test does not depend on both happening in one frame.
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"flag seen", "after other"}));
}

TEST_F(RoutineTest, StopsWhenOwnerDeactivatedOrDestroyed) {
  int ticks = 0;
  host->StartRoutine(Forever(&ticks));
  world.Step(0.1f);
  EXPECT_EQ(ticks, 2);
  // Activating the object again does not revive the routine: the count stays at 2, made of the
  // first run at the start and one step.
  go->SetActive(false);
  go->SetActive(true);
  world.Step(0.1f);
  EXPECT_EQ(ticks, 2) << "deactivation stops the routines of the object's components";

  host->StartRoutine(Forever(&ticks));
  EXPECT_EQ(ticks, 3);
  world.DestroyImmediate(go);
  world.Step(0.1f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingParentStopsNestedChild) {
  std::vector<std::string> log;
  RoutineHandle h = host->StartRoutine(Outer(&log));
  // The handle is the outer routine's, yet "inner end" is not logged either, and the count of zero
  // shows that neither is left behind.
  host->StopRoutine(h);
  world.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsSafely) {
  // The first increment runs after the owner is gone and the second must not, so the final count
  // is 1 and not 2.
  auto selfDestruct = [](World* w, GameObject* g, int* after) -> Routine {
    co_await NextFrame{};
    w->DestroyImmediate(g);
    ++*after;  // still running: the frame is freed only once it suspends
    co_await NextFrame{};
    ++*after;
  };
  int after = 0;
  host->StartRoutine(selfDestruct(&world, go, &after));
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, InvokeRunsAfterDelayUnlessOwnerGone) {
  int calls = 0;
  host->Invoke(0.15f, [&] { ++calls; });
  world.Step(0.1f);
  EXPECT_EQ(calls, 0);
  world.Step(0.1f);
  EXPECT_EQ(calls, 1);
  // Due within the next step, so only the destruction of the owner can keep the count at 1.
  host->Invoke(0.05f, [&] { ++calls; });
  world.DestroyImmediate(go);
  world.Step(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, EndOfFrameResumesInSameFrameAfterUpdates) {
  std::vector<int64_t> frames;
  auto r = [](const World* w, std::vector<int64_t>* f) -> Routine {
    co_await EndOfFrame{};
    f->push_back(w->GetTime().frameCount);
  };
  // Puts the frame count at 1 before the routine starts. The wait then ends within the next step,
  // which reads 2; one frame later would read 3.
  world.Step(0.1f);
  host->StartRoutine(r(&world, &frames));
  world.Step(0.1f);
  EXPECT_EQ(frames, (std::vector<int64_t>{2}));
}

TEST_F(RoutineTest, StartOnInactiveObjectFailsWithLog) {
  ScopedLogCapture cap;
  // Starting is refused before the body runs, so ticks stays 0, the handle reports nothing running
  // and an error is logged.
  go->SetActive(false);
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(&ticks));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(cap->Contains("inactive", LogLevel::Error));
}

// A hand-switched operation, so the test decides in which frame the wait can end. Test and routine
// share it through a shared_ptr.
struct FlagOperation : AsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
};

TEST_F(RoutineTest, WaitsForAsyncOperation) {
  auto op = std::make_shared<FlagOperation>();
  bool finished = false;
  auto r = [](std::shared_ptr<FlagOperation> o, bool* f) -> Routine {
    co_await WaitAsync{o};
    *f = true;
  };
  host->StartRoutine(r(op, &finished));
  world.Step(0.1f);
  EXPECT_FALSE(finished);
  op->done = true;
  world.Step(0.1f);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace engine
