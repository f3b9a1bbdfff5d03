/*
 * Drives sequences through a real World and checks where each item lands on the timeline. Tweens
 * write into the fixture's floats and callbacks append to a journal stamped with world time, so
 * one comparison covers both the order and the moment of the calls. The tests then cover killing,
 * refused placements, targets destroyed between steps or from a callback, nesting, delays and
 * delayed calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Gives the delayed-call test a component to link to, as opposed to a whole GameObject.
class Box : public Component {
 public:
  float v = 0;
  REFLECT(Box, v)
};

// An eighth of a second is exact in binary, so the clock reaches 0.25 or 0.5 without rounding and
// the journal stamps match.
constexpr float kStep = 0.125f;

class SequenceTest : public ::testing::Test {
 protected:
  // Linear, so the expected value is simply the fraction of time passed. The target is held by
  // pointer and must outlive the tween.
  TweenHandle Drive(float* target, float end, float duration) {
    return tweens.To<float>([target] { return *target; }, [target](float x) { *target = x; }, end, duration)
        .SetEase(EaseType::Linear);
  }
  // A journal line "<what>@<world time>".
  Action Note(std::string what) {
    // Five characters keep three decimals, "0.250000" becoming "0.250", for times below 10 s. The
    // stamp is the clock of the running step, not the callback's place in the sequence.
    return [this, what] { journal.push_back(what + "@" + std::to_string(world.GetTime().Now()).substr(0, 5)); };
  }
  void Steps(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  World world;
  // Must stay below world, since members are initialised in the order they are declared.
  TweenSystem& tweens = TweenSystem::Of(world);
  std::vector<std::string> journal;
  float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, PlacementAppendJoinInsertAndCallbacks) {
  SequenceHandle s = tweens.CreateSequence();
  // Resulting timeline: a 0 to 1, b 0 to 0.5, a gap to 1.25 where "mid" sits, c 1.25 to 1.75, and
  // "early" at 0.25.
  s.Append(Drive(&a, 1.f, 1.f).OnComplete(Note("a")))
      .Join(Drive(&b, 1.f, 0.5f).OnComplete(Note("b")))  // alongside a
      .AppendInterval(0.25f)
      .AppendCallback(Note("mid"))
      .Append(Drive(&c, 1.f, 0.5f).OnComplete(Note("c")))
      .InsertCallback(0.25f, Note("early"));
  s.OnComplete(Note("done"));
  // 1 + 0.25 + 0.5. The joined tween and the inserted callback lie inside that span and add
  // nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);

  Steps(4);  // 0.5 s
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 1.f);
  EXPECT_EQ(c, 0.f) << "c waits for its place";
  Steps(10);  // 1.75 s
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(c, 1.f);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"early@0.250", "b@0.500", "a@1.000", "mid@1.250", "c@1.750", "done@1.750"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, OneLongFrameStillRunsEverythingInTimeOrder) {
  SequenceHandle s = tweens.CreateSequence();
  s.Append(Drive(&a, 1.f, 1.f).OnComplete(Note("a")))
      .InsertCallback(0.5f, Note("half"))
      .Append(Drive(&b, 1.f, 1.f).OnComplete(Note("b")))
      .InsertCallback(0.f, Note("zero"));
  s.OnComplete(Note("done"));
  // One step far past the 2 s length. The order must come from each item's place, so "zero" is
  // first though it was added last, and every stamp reads 5.000.
  world.Step(5.f);
  EXPECT_EQ(journal, (std::vector<std::string>{"zero@5.000", "half@5.000", "a@5.000", "b@5.000", "done@5.000"}));
}

TEST_F(SequenceTest, LaterTweenStartsFromWhereTheEarlierLeftTheValue) {
  // Release of a pressed button: up past the rest value, then back, each from where the value stands.
  a = 0.95f;
  SequenceHandle s = tweens.CreateSequence();
  s.Append(Drive(&a, 1.25f, 0.5f)).Append(Drive(&a, 1.f, 0.5f));
  Steps(4);
  EXPECT_FLOAT_EQ(a, 1.25f);
  Steps(2);
  // Half way from 1.25 to 1 is 1.125; starting from 0.95 it would be 0.975.
  EXPECT_FLOAT_EQ(a, 1.125f) << "the second tween started at 1.25, not at the 0.95 of creation time";
  Steps(2);
  EXPECT_EQ(a, 1.f);
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
  TweenHandle inner = Drive(&a, 1.f, 1.f);
  SequenceHandle s = tweens.CreateSequence();
  s.AppendInterval(0.5f).Append(inner);
  EXPECT_EQ(tweens.ActiveCount(), 1u) << "the nested tween no longer counts on its own";
  Steps(4);
  EXPECT_EQ(a, 0.f);
  ScopedLogCapture cap;
  // A nested tween cannot be killed on its own, not even with completion: the call only warns, and
  // the tween still plays in its slot.
  inner.Kill(true);
  EXPECT_TRUE(cap->Contains("killed through its sequence", LogLevel::Warning));
  EXPECT_TRUE(inner.IsActive());
  EXPECT_EQ(a, 0.f);
  Steps(4);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, KillWithoutCompleteStopsEverythingQuietly) {
  TweenHandle first = Drive(&a, 1.f, 1.f).OnComplete(Note("a"));
  SequenceHandle s = tweens.CreateSequence();
  s.Append(first).AppendCallback(Note("cb")).Append(Drive(&b, 1.f, 1.f));
  s.OnComplete(Note("done"));
  Steps(2);
  s.Kill();
  EXPECT_FALSE(first.IsActive()) << "children die with their sequence";
  // 2.5 s more, beyond the 2 s the sequence would have lasted, so a late callback would show up.
  Steps(20);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, KillWithCompleteAppliesEveryEndAndFiresEveryCallbackOnce) {
  SequenceHandle s = tweens.CreateSequence();
  // The delay puts c at 1.5 to 1.75, inside b's 1 to 2. That is why c completes before b below,
  // although it was added after it.
  s.Append(Drive(&a, 1.f, 1.f).OnComplete(Note("a")))
      .AppendCallback(Note("cb"))
      .Append(Drive(&b, 2.f, 1.f).OnComplete(Note("b")))
      .Join(Drive(&c, 3.f, 0.25f).SetDelay(0.5f).OnComplete(Note("c")));
  s.OnComplete(Note("done"));
  Steps(2);
  journal.clear();
  s.Kill(true);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(b, 2.f);
  EXPECT_EQ(c, 3.f);
  // The stamps stay at 0.250 because Kill runs everything at once, without moving the clock.
  EXPECT_EQ(journal, (std::vector<std::string>{"a@0.250", "cb@0.250", "c@0.250", "b@0.250", "done@0.250"}));
  s.Kill(true);
  Steps(20);
  EXPECT_EQ(journal.size(), 5u);
}

TEST_F(SequenceTest, PlacingIsRefusedOnceItRunsOrForUnfitTweens) {
  ScopedLogCapture cap;
  SequenceHandle s = tweens.CreateSequence();
  TweenHandle t = Drive(&a, 1.f, 1.f);
  s.Append(t);
  SequenceHandle other = tweens.CreateSequence();
  other.Append(t);
  EXPECT_TRUE(cap->Contains("already nested", LogLevel::Warning));
  // An endless tween has no end after which a next item could be placed, so it is refused, and
  // other stays empty.
  other.Append(Drive(&b, 1.f, 1.f).SetLoops(-1));
  EXPECT_TRUE(cap->Contains("Endlessly looping", LogLevel::Warning));
  EXPECT_EQ(other.GetSequence()->ItemCount(), 0u);

  // The first step sets s running, and from then on its items are fixed.
  world.Step(kStep);
  cap->Clear();
  s.Append(Drive(&c, 1.f, 1.f)).AppendCallback([] {});
  EXPECT_TRUE(cap->Contains("already running", LogLevel::Warning));
  EXPECT_EQ(s.GetSequence()->ItemCount(), 1u);

  SequenceHandle none;
  none.Append(Drive(&c, 1.f, 1.f));
  EXPECT_TRUE(cap->Contains("Sequence handle is empty", LogLevel::Warning));
}

TEST_F(SequenceTest, TargetOfAChildDestroyedKillsTheWholeSequenceSilently) {
  GameObject* go = world.CreateObject("panel");
  SequenceHandle s = tweens.CreateSequence();
  // The scale tween is bound to the panel's transform, so the sequence depends on an object it was
  // never linked to directly.
  s.Append(tweens.ScaleTo(go->GetTransform(), 2.f, 1.f)).AppendCallback(Note("after"));
  s.OnComplete(Note("done"));
  Steps(2);
  world.DestroyImmediate(go);
  Steps(20);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, CallbackThatDestroysTheTargetEndsTheSequenceWithoutTouchingIt) {
  // Leaving a puzzle: grow the root, and early on hand over to code that destroys the object at once.
  GameObject* go = world.CreateObject("puzzle");
  int calls = 0;
  SequenceHandle s = tweens.CreateSequence();
  // The callback's place, 0.1, lies inside the 2 s scale, so the object dies while its own tween
  // is under way.
  s.Append(tweens.ScaleTo(go->GetTransform(), 1.5f, 2.f)).InsertCallback(0.1f, [this, go, &calls] {
    ++calls;
    world.DestroyImmediate(go);
  });
  world.Step(1.f);  // passes the callback and, in the same step, would move the scale on
  Steps(20);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequenceInsideASequence) {
  SequenceHandle inner = tweens.CreateSequence();
  inner.Append(Drive(&a, 1.f, 0.5f)).AppendCallback(Note("inner"));
  SequenceHandle outer = tweens.CreateSequence();
  // The inner sequence takes one slot of its full length: gap to 0.25, inner to 0.75, then b to 1.
  outer.AppendInterval(0.25f).Append(inner).Append(Drive(&b, 1.f, 0.25f).OnComplete(Note("b")));
  Steps(6);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(journal, (std::vector<std::string>{"inner@0.750"}));
  Steps(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"inner@0.750", "b@1.000"}));
}

TEST_F(SequenceTest, SequenceDelayAndEmptySequence) {
  SequenceHandle s = tweens.CreateSequence();
  // The delay shifts the whole sequence, so a callback at place 0 fires at 0.5 and three steps,
  // 0.375 s, are too few.
  s.AppendCallback(Note("cb")).SetDelay(0.5f);
  Steps(3);
  EXPECT_TRUE(journal.empty());
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"cb@0.500"}));

  SequenceHandle empty = tweens.CreateSequence();
  empty.OnComplete(Note("empty"));
  world.Step(kStep);
  EXPECT_EQ(journal.back(), "empty@0.625") << "an empty sequence completes at its first step";
}

TEST_F(SequenceTest, DelayedCallFiresOnceUnlessItsObjectIsGone) {
  Box* keep = world.CreateObject("keep")->AddComponent<Box>();
  GameObject* gone = world.CreateObject("gone");
  tweens.DelayedCall(0.25f, Note("keep"), keep);
  tweens.DelayedCall(0.25f, Note("gone"), gone);
  TweenHandle killed = tweens.DelayedCall(0.25f, Note("killed"), keep->Owner());
  world.DestroyImmediate(gone);
  // One, not two: the call linked to the Box component is not found through its owner, and it
  // still fires at 0.25.
  EXPECT_EQ(tweens.Kill(keep->Owner()), 1) << "found by the object it is linked to";
  Steps(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"keep@0.250"}));
  EXPECT_FALSE(killed.IsActive());
}

}  // namespace
}  // namespace engine
