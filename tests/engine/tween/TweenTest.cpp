/*
 * Drives single tweens through a real World and checks the value, the handle state and the number
 * of completions after known numbers of steps. The fixture's Fade animates a plain float, while
 * FadeOf animates a component and is bound to it, which the lifetime tests rely on. The tests go
 * from timing and callbacks through loops and bad settings to destroyed targets, and end with
 * killing by target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Something with a tweenable field, like an image's alpha.
class Fader : public Component {
 public:
  float alpha = 1;
  // Lets a test run its own code during the component update phase of a frame.
  std::function<void(Fader&)> onUpdate;
  void OnUpdate() override {
    if (onUpdate) onUpdate(*this);
  }
  REFLECT(Fader, alpha)
};

// Steps are powers of two so the clock adds up exactly.
constexpr float kStep = 0.125f;

class TweenTest : public ::testing::Test {
 protected:
  // No target is passed, so such a tween is out of reach of a kill by target unless the test adds
  // one with SetTarget or SetLink.
  TweenHandle Fade(float end, float duration) {
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(EaseType::Linear);
  }
  // The last argument binds the tween to f. Getter and setter use the raw pointer, so this binding
  // is what stops them once the component is destroyed.
  TweenHandle FadeOf(Fader* f, float end, float duration) {
    return tweens.To<float>([f] { return f->alpha; }, [f](float v) { f->alpha = v; }, end, duration, f)
        .SetEase(EaseType::Linear);
  }
  void Steps(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  World world;
  // Taken from world, so it has to be declared after it.
  TweenSystem& tweens = TweenSystem::Of(world);
  float value = 0;
  int completed = 0;
};

TEST_F(TweenTest, LinearValueFollowsTheClockAndEndsExactlyAtTheDuration) {
  TweenHandle h = Fade(2.f, 1.f).OnComplete([this] { ++completed; });
  Steps(4);
  EXPECT_FLOAT_EQ(value, 1.f) << "half time, half way";
  Steps(3);
  EXPECT_FLOAT_EQ(value, 1.75f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completed, 0);
  Steps(1);
  // Exact, where the values on the way are compared as floats: the last step must land on the end
  // value itself.
  EXPECT_EQ(value, 2.f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(h.IsComplete());
  EXPECT_EQ(completed, 1);
  Steps(4);
  EXPECT_EQ(completed, 1) << "completion fires once";
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
  tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f);
  Steps(4);
  // Half way through, 1 - (1 - 0.5)^2 = 0.75; a linear tween would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, LongFrameClampsToTheEnd) {
  Fade(1.f, 0.5f).OnComplete([this] { ++completed; });
  world.Step(3.f);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  // The delay takes four steps of 0.125 s. The value is changed after two of them, to show that
  // the start is not read at creation.
  TweenHandle h = Fade(10.f, 1.f).SetDelay(0.5f);
  Steps(2);
  EXPECT_EQ(value, 0.f);
  value = 4.f;  // someone else moves the value during the delay
  Steps(2);     // delay over: starts from 4
  EXPECT_EQ(value, 4.f);
  Steps(4);
  // Half way from 4 to 10. Had the start been read at creation as 0, this would be 5.
  EXPECT_FLOAT_EQ(value, 7.f);
  Steps(4);
  EXPECT_EQ(value, 10.f);
  EXPECT_TRUE(h.IsComplete());
  // Elapsed time includes the delay: 0.5 + 1.
  EXPECT_FLOAT_EQ(h.Elapsed(), 1.5f);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheNextUpdateNotAtCreation) {
  TweenHandle h = Fade(5.f, 0.f).OnComplete([this] { ++completed; });
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(h.IsActive());
  world.Step(kStep);
  EXPECT_EQ(value, 5.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ZeroDurationLandsEvenOnAZeroStep) {
  Fade(5.f, 0.f);
  // With no time passing, the tween must still count as due, since its duration is zero as well.
  world.Step(0.f);
  EXPECT_EQ(value, 5.f);
}

TEST_F(TweenTest, TweenMadeInAComponentUpdateTakesItsFirstStepInTheSameFrame) {
  Fader* f = world.CreateObject("f")->AddComponent<Fader>();
  // The tween is created in the middle of the frame, and one step later it has already moved by a
  // full kStep, from 1 to 0.875.
  f->onUpdate = [this](Fader& self) {
    FadeOf(&self, 0.f, 1.f);
    self.onUpdate = nullptr;
  };
  world.Step(kStep);  // the component starts and updates in this frame, the system steps after it
  EXPECT_FLOAT_EQ(f->alpha, 1.f - kStep) << "the system runs after the components' updates";
}

// The pointers are kept in the coroutine across its waits, so the system, the component and the
// vector must outlive the routine.
Routine FadeAndWait(TweenSystem* tweens, Fader* f, float seconds, std::vector<float>* seenAfterWait) {
  co_await NextFrame{};  // from here on inside the frame loop, as game routines are
  tweens->To(f, &Fader::alpha, 0.f, seconds);
  // Fade and wait are equally long and begin in the same frame, so this passes only if the tween's
  // last step comes before the routine resumes.
  co_await WaitSeconds{seconds};
  seenAfterWait->push_back(f->alpha);
}

TEST_F(TweenTest, RoutineWaitingAsLongAsItsFadeFindsTheFadeDone) {
  // A cover fade: start the fade, wait its duration, go on with the screen covered.
  Fader* f = world.CreateObject("cover")->AddComponent<Fader>();
  std::vector<float> seen;
  f->StartRoutine(FadeAndWait(&tweens, f, 0.5f, &seen));
  // One second, enough for the first-frame wait and the half second after it.
  Steps(8);
  EXPECT_EQ(seen, (std::vector<float>{0.f}));
}

TEST_F(TweenTest, TweenMadeInsideACompletionWaitsForTheNextUpdate) {
  // A chain of zero-duration steps advances one link per frame.
  std::vector<int64_t> frames;
  // The second tween is created while the system is still stepping. It must not be picked up in
  // that same pass, or both entries would carry frame 1.
  Fade(1.f, 0.f).OnComplete([this, &frames] {
    frames.push_back(world.GetTime().frameCount);
    Fade(2.f, 0.f).OnComplete([this, &frames] { frames.push_back(world.GetTime().frameCount); });
  });
  Steps(3);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(value, 2.f);
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValueAndCallsNothing) {
  TweenHandle h = Fade(1.f, 1.f).OnComplete([this] { ++completed; });
  Steps(2);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(h.IsComplete());
  Steps(10);
  // Two steps of a 1 s fade, and the ten after the kill change nothing.
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
  struct Case {
    const char* name;
    float delay;
    int stepsBefore;
  };
  // Completing must work from each state: part way, before the first step, and before the start
  // value has been read because the delay is still running.
  const Case cases[] = {{"running", 0.f, 2}, {"not yet stepped", 0.f, 0}, {"still in its delay", 1.f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    completed = 0;
    TweenHandle h = Fade(3.f, 1.f).SetDelay(c.delay).OnComplete([this] { ++completed; });
    Steps(c.stepsBefore);
    h.Kill(true);
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(h.IsComplete());
    // The tween is already complete, so neither a second kill nor further steps may call the
    // callback again.
    h.Kill(true);
    Steps(2);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, CompletionCanStartTheNextTweenOfTheSameValue) {
  // The button press pattern: kill the running tween, then start the next from where it stands.
  TweenHandle current = Fade(1.f, 1.f);
  // The handle is captured by reference and replaced here, so the Kill further down reaches the
  // second tween, not the finished one.
  current.OnComplete([this, &current] { current = Fade(0.f, 0.25f); });
  Steps(8);
  EXPECT_EQ(value, 1.f);
  Steps(1);
  // One step is half of the 0.25 s fade from 1 back to 0.
  EXPECT_FLOAT_EQ(value, 0.5f);
  current.Kill();
  Steps(2);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
  TweenHandle h = Fade(1.f, 1.f);
  Steps(2);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_TRUE(h.IsActive());
  // Half a second passes while paused and must not be made up later: two steps after Play the
  // value is 0.5, not 1.
  Steps(4);
  EXPECT_FLOAT_EQ(value, 0.25f);
  h.Play();
  Steps(2);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, OnUpdateRunsEveryStepAfterTheValueIsSet) {
  std::vector<float> seen;
  Fade(1.f, 0.5f).OnUpdate([this, &seen] { seen.push_back(value); });
  // Six steps for a tween that needs four: the callback also runs on the completing step, with the
  // end value, and not after it.
  Steps(6);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
}

TEST_F(TweenTest, KillFromInsideItsOwnUpdateStopsAtOnce) {
  TweenHandle h = Fade(1.f, 1.f);
  // The second step brings the value to 0.25 and kills the tween from within. The value stays
  // there and completion is not called, as with a plain Kill from outside.
  h.OnUpdate([this, &h] {
     if (value >= 0.25f) h.Kill();
   }).OnComplete([this] { ++completed; });
  Steps(8);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  struct Case {
    LoopType type;
    int loops;
    float at1_25;
    float atEnd;
  };
  // At 1.25 s the second pass is a quarter done: Restart is at 0.25 again, Yoyo is on its way back
  // at 0.75. An even number of Yoyo passes ends at the start value, an odd number at the end
  // value.
  const Case cases[] = {
      {LoopType::Restart, 2, 0.25f, 1.f},
      {LoopType::Yoyo, 2, 0.75f, 0.f},
      {LoopType::Yoyo, 3, 0.75f, 1.f},
  };
  for (const Case& c : cases) {
    // Type and count packed into one number, the type in the tens and the count in the units.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    value = 0;
    TweenHandle h = Fade(1.f, 1.f).SetLoops(c.loops, c.type);
    Steps(10);
    EXPECT_FLOAT_EQ(value, c.at1_25);
    // Together with the ten steps above this goes past the last loop in each case.
    Steps(8 * c.loops);
    EXPECT_EQ(value, c.atEnd);
    EXPECT_TRUE(h.IsComplete());
  }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndCompletesAtOneLoopsEnd) {
  TweenHandle h = Fade(1.f, 1.f).SetLoops(-1).OnComplete([this] { ++completed; });
  // Twenty whole loops and two steps more, so the value is a quarter into the next one.
  Steps(8 * 20 + 2);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FLOAT_EQ(value, 0.25f);
  h.Kill(true);
  // An endless tween has no final loop, so completing it uses the end of a single pass.
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3.f;
  Fade(2.f, 1.f).SetRelative();
  Steps(8);
  // 3 + 2; as an absolute end it would have stopped at 2.
  EXPECT_EQ(value, 5.f);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndReplaced) {
  ScopedLogCapture cap;
  // Each setting is out of range and logs its own warning, and the tween remains usable.
  TweenHandle h = Fade(1.f, -1.f).SetDelay(-2.f).SetLoops(0);
  EXPECT_TRUE(cap->Contains("duration", LogLevel::Warning));
  EXPECT_TRUE(cap->Contains("delay", LogLevel::Warning));
  EXPECT_TRUE(cap->Contains("loop count", LogLevel::Warning));
  world.Step(kStep);
  EXPECT_EQ(value, 1.f) << "plays as a zero-duration tween";
}

TEST_F(TweenTest, EmptyHandleIsSafe) {
  TweenHandle none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  // Each setter has to hand back a usable handle even when there is no tween behind it, or the
  // chain would break.
  none.SetDelay(1).SetEase(EaseType::InBack).OnComplete([] {}).Pause().Play();
  none.Kill(true);
}

// ---------------------------------------------------------------- lifetime

TEST_F(TweenTest, TargetDestroyedMidTweenKillsItSilently) {
  struct Case {
    const char* name;
    bool immediate;
    bool destroyComponentOnly;
  };
  // Covers both ways of destroying an object, and a component removed while its object lives on.
  const Case cases[] = {
      {"object, deferred", false, false},
      {"object, immediate", true, false},
      {"component, immediate", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completed = 0;
    GameObject* go = world.CreateObject("panel");
    Fader* f = go->AddComponent<Fader>();
    TweenHandle h = FadeOf(f, 0.f, 1.f).OnComplete([this] { ++completed; });
    Steps(2);
    if (c.destroyComponentOnly) {
      world.DestroyImmediate(f);
    } else if (c.immediate) {
      world.DestroyImmediate(go);
    } else {
      world.Destroy(go);
    }
    Steps(10);  // the sanitizer build catches any touch of the freed component
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsComplete());
    EXPECT_EQ(completed, 0);
    // Completing would write the end value through the dead component, so the kill must do nothing
    // at all.
    h.Kill(true);
    EXPECT_EQ(completed, 0) << "no completion on a dead target";
    // In this case the object has survived its component, so it is removed before the next one.
    if (c.destroyComponentOnly) world.DestroyImmediate(go);
  }
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedTweenOfADestroyedTargetIsDroppedToo) {
  GameObject* go = world.CreateObject("panel");
  // A paused tween does not advance, yet the step must still notice that its target is gone.
  // Otherwise it would stay in the system for good.
  TweenHandle h = FadeOf(go->AddComponent<Fader>(), 0.f, 1.f).Pause();
  world.DestroyImmediate(go);
  world.Step(kStep);
  EXPECT_FALSE(h.IsActive());
  h.Play();
  world.Step(kStep);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, LinkTiesATweenToAnotherObject) {
  GameObject* owner = world.CreateObject("owner");
  // The tween writes to the fixture's value, which lives on, so only the link can end it here.
  TweenHandle h = Fade(1.f, 1.f).SetLink(owner).OnComplete([this] { ++completed; });
  Steps(2);
  world.DestroyImmediate(owner);
  Steps(10);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(completed, 0);
}

TEST(TweenWorldTest, WorldGoingAwayWithRunningTweensCallsNothing) {
  int completed = 0;
  // Declared outside the block so that the handle outlives the world and the tween system it came
  // from.
  TweenHandle survivor;
  {
    World world;
    auto& tweens = TweenSystem::Of(world);
    GameObject* go = world.CreateObject("g");
    survivor = tweens.ScaleTo(go->GetTransform(), 2.f, 1.f).OnComplete([&] { ++completed; });
    // Destroyed before world, being declared after it, so tearing down the world must not run this
    // getter or setter.
    float v = 0;
    tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f).OnComplete([&] { ++completed; });
    world.Step(kStep);
  }
  EXPECT_FALSE(survivor.IsActive());
  survivor.Kill(true);
  EXPECT_EQ(completed, 0);
}

// ---------------------------------------------------------------- kill by target

TEST_F(TweenTest, KillByTargetFindsTheTransformOrItsObject) {
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  TweenHandle a1 = tweens.ScaleTo(a->GetTransform(), 2.f, 1.f);
  TweenHandle a2 = tweens.MoveTo(a->GetTransform(), Vec3(1, 0, 0), 1.f);
  TweenHandle b1 = tweens.ScaleTo(b->GetTransform(), 2.f, 1.f);
  EXPECT_TRUE(tweens.IsTweening(&a->GetTransform()));
  EXPECT_TRUE(tweens.IsTweening(a));
  Steps(2);

  // Scale and move both target a's transform, so one call ends two tweens and leaves b's alone.
  EXPECT_EQ(tweens.Kill(&a->GetTransform()), 2);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_FALSE(a2.IsActive());
  EXPECT_TRUE(b1.IsActive());
  EXPECT_FALSE(tweens.IsTweening(a));

  // Completing through the object also applies the end value, so b's scale jumps to 2 at once.
  EXPECT_EQ(tweens.Kill(b, true), 1) << "the object a transform tween is bound to finds it too";
  EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(2.f));
  EXPECT_EQ(tweens.Kill(b), 0);
  const Object* none = nullptr;
  // A null target matches nothing, rather than the tweens that have no target.
  EXPECT_EQ(tweens.Kill(none), 0);
}

TEST_F(TweenTest, FieldOfAnObject) {
  GameObject* go = world.CreateObject("slider");
  Fader* f = go->AddComponent<Fader>();
  f->alpha = 0;
  // Naming the field by member pointer makes f the target without passing it separately, so
  // destroying its object ends the tween.
  TweenHandle h = tweens.To(f, &Fader::alpha, 1.f, 0.5f).SetEase(EaseType::Linear);
  Steps(2);
  EXPECT_FLOAT_EQ(f->alpha, 0.5f);
  EXPECT_TRUE(tweens.IsTweening(f)) << "the object is the target";
  world.DestroyImmediate(go);
  Steps(4);
  EXPECT_FALSE(h.IsActive());

  // A plain struct works too, but it has no engine lifetime to follow, so it must outlive its
  // tween; the two steps below finish it.
  struct Plain {
    Vec2 offset{0, 0};
  } plain;
  tweens.To(&plain, &Plain::offset, Vec2(2, 4), 0.25f);
  Steps(2);
  EXPECT_EQ(plain.offset, Vec2(2, 4));
}

TEST_F(TweenTest, ExplicitTargetAndKillAll) {
  int key = 0;
  // The address of a local int serves as a tag: it identifies the tween for Kill and has nothing
  // to do with the value being animated.
  TweenHandle tagged = Fade(1.f, 1.f).SetTarget(&key);
  float other = 0;
  TweenHandle untagged =
      tweens.To<float>([&other] { return other; }, [&other](float v) { other = v; }, 4.f, 1.f).OnComplete([this] {
        ++completed;
      });
  EXPECT_EQ(tweens.Kill(&key), 1);
  EXPECT_FALSE(tagged.IsActive());
  EXPECT_TRUE(untagged.IsActive());
  // Reaches the tween without a target too, applying its end value and its completion. The tagged
  // one is already dead and adds nothing to the count.
  tweens.KillAll(true);
  EXPECT_EQ(other, 4.f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
