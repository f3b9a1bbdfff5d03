// When the world wants its next frame: what routines wait for, what components ask, what tweens need.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// A component whose update is given by the test. With no function set it does nothing, and the
// check is needed because calling an empty std::function throws.
class Asker : public Component {
 public:
  REFLECT(Asker)
  std::function<void(World&)> onUpdate;
  void OnUpdate() override {
    if (onUpdate) onUpdate(*GetWorld());
  }
};

Routine Seconds(float s) { co_await WaitSeconds{s}; }
// Has no end, so it is still waiting whenever the world is asked for its next frame.
Routine Frames() {
  for (;;) co_await NextFrame{};
}
// Takes a pointer so that the condition reads the flag anew at each check; the flag must outlive
// the routine.
Routine Until(bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
}
// The outer routine waits only for the inner one, so the time wanted has to come from the inner
// wait.
Routine Nested(float s) { co_await Seconds(s); }

constexpr double kNever = std::numeric_limits<double>::infinity();

TEST(FrameDemandTest, NextFrameWantedFollowsWaitsAndRequests) {
  struct Case {
    const char* what;
    std::function<void(World&, Asker&)> setUp;
    // Waits begin at time 0 and one step of 0.1 s follows, so 0.5 s leaves 0.4. A request made
    // inside the update counts from the time of that step, so 0.25 stays 0.25.
    double wantedAfterNow;  // seconds after the world's time after one step; 0: at once
  };
  bool never = false;
  const Case cases[] = {
      {"nothing waits", [](World&, Asker&) {}, kNever},
      {"a routine waits seconds", [](World&, Asker& a) { a.StartRoutine(Seconds(0.5f)); }, 0.4},
      {"the earliest of two",
       [](World&, Asker& a) {
         a.StartRoutine(Seconds(2.f));
         a.StartRoutine(Seconds(0.3f));
       },
       0.2},
      {"a routine inside a routine", [](World&, Asker& a) { a.StartRoutine(Nested(0.5f)); }, 0.4},
      {"a routine waits frames", [](World&, Asker& a) { a.StartRoutine(Frames()); }, 0},
      {"a routine waits a condition", [&](World&, Asker& a) { a.StartRoutine(Until(&never)); }, 0},
      {"an update asks for a time",
       [](World&, Asker& a) { a.onUpdate = [](World& w) { w.RequestFrameAt(w.GetTime().time + 0.25); }; }, 0.25},
      {"an update asks for the next frame", [](World&, Asker& a) { a.onUpdate = [](World& w) { w.RequestFrame(); }; },
       0},
      {"a tween plays", [](World& w, Asker& a) { TweenSystem::Of(w).ScaleTo(a.GetTransform(), 2.f, 1.f); }, 0},
      {"a paused tween", [](World& w, Asker& a) { TweenSystem::Of(w).ScaleTo(a.GetTransform(), 2.f, 1.f).Pause(); },
       kNever},
      {"an update makes a component, which starts in the next frame",
       [](World&, Asker& a) {
         a.onUpdate = [made = false](World& w) mutable {
           // std::exchange returns the old value, so only the first update makes an object.
           if (!std::exchange(made, true)) w.CreateObject("new")->AddComponent<Asker>();
         };
       },
       0},
      {"a scene loaded at the frame's end makes its objects",
       [](World& w, Asker& a) {
         w.RegisterScene("next", [](World& s) { s.CreateObject("new")->AddComponent<Asker>(); });
         // The scene is built at the end of the same step, so what wants a frame afterwards is its
         // new component, which has yet to start.
         a.onUpdate = [](World& s) {
           if (s.ActiveSceneName() != "next") s.LoadScene("next");
         };
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    auto* asker = world.CreateObject("a")->AddComponent<Asker>();
    c.setUp(world, *asker);
    world.Step(0.1f);
    const double wanted = world.NextFrameWanted() - world.GetTime().time;
    // Infinity is compared directly, since a difference of infinities is not a number. "At once"
    // may be any time up to now, hence the upper bound.
    if (c.wantedAfterNow == kNever) {
      EXPECT_EQ(world.NextFrameWanted(), kNever);
    } else if (c.wantedAfterNow == 0) {
      EXPECT_LE(wanted, 0.0);
    } else {
      EXPECT_NEAR(wanted, c.wantedAfterNow, 1e-6);
    }
  }
}

TEST(FrameDemandTest, RequestsLastOneFrameAndFinishedTweensAskNothing) {
  World world;
  auto* asker = world.CreateObject("a")->AddComponent<Asker>();
  int asks = 1;
  asker->onUpdate = [&](World& w) {
    // The first update finds 1 and asks; the second finds 0 and stays silent.
    if (asks-- > 0) w.RequestFrame();
  };
  world.Step(0.1f);
  EXPECT_LE(world.NextFrameWanted(), world.GetTime().time);
  world.Step(0.1f);
  EXPECT_EQ(world.NextFrameWanted(), kNever) << "a request is for the frame after the one that asked";

  // After 0.1 s the tween of 0.15 s still runs; the second step passes its end, so the scale is
  // exactly 2 and the demand is gone.
  TweenSystem::Of(world).ScaleTo(asker->GetTransform(), 2.f, 0.15f);
  world.Step(0.1f);
  EXPECT_LE(world.NextFrameWanted(), world.GetTime().time);
  world.Step(0.1f);
  EXPECT_EQ(asker->GetTransform().LocalScale().x, 2.f);
  EXPECT_EQ(world.NextFrameWanted(), kNever);
}

// Between frames too: a scene asked for is built only at a frame's end, so that frame is wanted at once.
TEST(FrameDemandTest, ASceneAskedForBetweenFramesWantsTheNextFrame) {
  World world;
  world.RegisterScene("next", [](World&) {});
  world.Step(0.1f);
  ASSERT_EQ(world.NextFrameWanted(), kNever);
  world.LoadScene("next");
  EXPECT_LE(world.NextFrameWanted(), world.GetTime().time);
  // The frame builds the scene and so uses up the demand; the empty scene adds none.
  world.Step(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "next");
  EXPECT_EQ(world.NextFrameWanted(), kNever);
}

}  // namespace
}  // namespace engine
