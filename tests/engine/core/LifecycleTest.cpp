/*
 * Checks in which order and in which frame component hooks run, and which components the frame
 * loop ticks. In the LifecycleTest cases Recorder components append "label:hook" entries to one
 * journal owned by the fixture, so calls on several objects form a single sequence that can be
 * compared whole. Label and journal reach a Recorder through static fields set just before
 * AddComponent, because its first hooks can run inside that call. The TickTest cases count updates
 * instead, since there it matters whether a component is ticked and not in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

// Records every hook it receives into a shared journal, tagged with its label.
class Recorder : public Component {
 public:
  // Set before AddComponent so that the hooks run inside it are recorded too.
  static inline std::string nextLabel;
  // Null means that new recorders note nothing.
  static inline std::vector<std::string>* nextJournal = nullptr;

  // Copied from the static fields at construction, so adding the next recorder does not change
  // this one.
  std::string label = nextLabel;
  std::vector<std::string>* journal = nextJournal;
  // Runs after the update is noted, so whatever the callback causes stands behind "update" in the
  // journal.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onCreate;

  void Note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void OnCreate() override {
    Note("create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    Note("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }

  REFLECT(Recorder, label)
};

class LifecycleTest : public ::testing::Test {
 protected:
  Recorder* Add(GameObject* go, const std::string& label) {
    Recorder::nextLabel = label;
    Recorder::nextJournal = &journal;
    return go->AddComponent<Recorder>();
  }
  // Runs before the fixture's members are destroyed. Existing recorders keep their own pointer and
  // can still write while the world goes down; only recorders made later are cut off from this
  // journal.
  void TearDown() override { Recorder::nextJournal = nullptr; }
  std::vector<std::string> journal;  // declared before the world: the world's teardown still writes to it
  World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
  GameObject* go = world.CreateObject("a");
  Add(go, "a");
  world.Step(0.1f);
  world.Step(0.1f);
  // Off and on between two frames calls disable and enable at once, but gives no second start.
  go->SetActive(false);
  go->SetActive(true);
  world.Destroy(go);
  EXPECT_TRUE(Ref<GameObject>(go)) << "deferred destroy keeps the object until the end of the frame";
  // The object still gets its update in this frame; disable and destroy follow at the end of it.
  world.Step(0.1f);
  const std::vector<std::string> expected = {"a:create",  "a:enable", "a:start",  "a:update",  "a:update",
                                             "a:disable", "a:enable", "a:update", "a:disable", "a:destroy"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivation) {
  GameObject* go = world.CreateObject("a");
  // Must precede Add: on an active object create and enable would run inside AddComponent, as the
  // other tests show.
  go->SetActive(false);
  Add(go, "a");
  world.Step(0.1f);
  EXPECT_TRUE(journal.empty());
  go->SetActive(true);
  world.Step(0.1f);
  const std::vector<std::string> expected = {"a:create", "a:enable", "a:start", "a:update"};
  EXPECT_EQ(journal, expected);
}

// A component that cannot start yet (inactive object, switched off) leaves the pending starts and comes
// back when it is enabled: however many frames it waited, it starts before its first update, once.
TEST_F(LifecycleTest, WaitingComponentsStartWhenEnabledAfterManyFrames) {
  GameObject* parent = world.CreateObject("p");
  parent->SetActive(false);
  // Under the inactive parent nothing is called, not even create, whereas "b" is created and
  // enabled on the spot and then disabled.
  Add(world.CreateObject("a", &parent->GetTransform()), "a");
  Recorder* b = Add(world.CreateObject("b"), "b");
  b->SetEnabled(false);
  for (int i = 0; i < 5; ++i) world.Step(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:create", "b:enable", "b:disable"}));
  journal.clear();
  parent->SetActive(true);
  // Enabled twice before the next frame, "b" must still start only once. The starts of both come
  // before the first update of either.
  b->SetEnabled(true);
  b->SetEnabled(false);
  b->SetEnabled(true);
  world.Step(0.1f);
  world.Step(0.1f);
  const std::vector<std::string> expected = {"a:create", "a:enable", "b:enable", "b:disable", "b:enable", "a:start",
                                             "b:start",  "a:update", "b:update", "a:update",  "b:update"};
  EXPECT_EQ(journal, expected);
}

// Create and enable of "b" run inside the update of "a", but its start and first update wait for
// the second step. There "b:start" comes before "a:update", as starts run ahead of the updates.
TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsNextFrame) {
  GameObject* go = world.CreateObject("a");
  Recorder* a = Add(go, "a");
  bool spawned = false;
  a->onUpdate = [&](Recorder&) {
    if (spawned) return;
    spawned = true;
    Add(world.CreateObject("b"), "b");
  };
  world.Step(0.1f);
  world.Step(0.1f);
  const std::vector<std::string> expected = {"a:create", "a:enable", "a:start",  "a:update", "b:create",
                                             "b:enable", "b:start",  "a:update", "b:update"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, DestroyedDuringUpdateIsSkippedAndHandlesGoAbsent) {
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  Recorder* ra = Add(a, "a");
  Add(b, "b");
  // The handle turns null when the object is destroyed, so the second update of "a" finds nothing
  // and does not destroy "b" again.
  Ref<GameObject> hb(b);
  ra->onUpdate = [&](Recorder&) {
    // Happens in the middle of the update pass, before the turn of "b". It has started in this
    // frame but must get no update.
    if (GameObject* o = hb.Get()) world.DestroyImmediate(o);
  };
  world.Step(0.1f);
  EXPECT_FALSE(hb);
  EXPECT_EQ(hb.Get(), nullptr);
  world.Step(0.1f);
  const std::vector<std::string> expected = {"a:create", "a:enable", "b:create",  "b:enable",  "a:start",
                                             "b:start",  "a:update", "b:disable", "b:destroy", "a:update"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ChildDeactivatedWithParentAndDestroyedWithIt) {
  GameObject* parent = world.CreateObject("p");
  GameObject* child = world.CreateObject("c", &parent->GetTransform());
  Add(parent, "p");
  Add(child, "c");
  // A handle and not a plain pointer, because the component is gone by the time it is checked.
  Ref<Recorder> childRec(child->GetComponent<Recorder>());
  // Switches off the child in effect while its own flag stays true, so it would come back with its
  // parent.
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  // Both are already disabled, so only destroy is noted, for the parent first and then the child.
  world.DestroyImmediate(parent);
  EXPECT_FALSE(childRec);
  const std::vector<std::string> expected = {"p:create",  "p:enable",  "c:create",  "c:enable",
                                             "p:disable", "c:disable", "p:destroy", "c:destroy"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, PauseReachesActiveComponents) {
  Add(world.CreateObject("a"), "a");
  GameObject* off = world.CreateObject("b");
  Add(off, "b");
  off->SetActive(false);
  // Drops the entries made while setting up, so only the pause calls remain. The inactive "b" gets
  // neither of them, and no frame has to be stepped.
  journal.clear();
  world.SendPause(true);
  world.SendPause(false);
  const std::vector<std::string> expected = {"a:pause", "a:resume"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentRoots) {
  world.RegisterScene("One", [&](World& w) { Add(w.CreateObject("one"), "one"); });
  world.RegisterScene("Two", [&](World& w) { Add(w.CreateObject("two"), "two"); });
  GameObject* keeper = world.CreateObject("keeper");
  world.MarkPersistent(keeper);
  ASSERT_TRUE(world.LoadSceneNow("One"));
  world.Step(0.5f);
  // Only asks for the change: the active scene is still "One" until the end of the next step,
  // unlike with LoadSceneNow.
  ASSERT_TRUE(world.LoadScene("Two"));
  EXPECT_EQ(world.ActiveSceneName(), "One");
  world.Step(0.5f);
  EXPECT_EQ(world.ActiveSceneName(), "Two");
  EXPECT_NE(world.FindByPath("keeper"), nullptr);
  EXPECT_EQ(world.FindByPath("one"), nullptr);
  EXPECT_NE(world.FindByPath("two"), nullptr);
  // Zero although the step was 0.5 s long, because the scene is loaded at the frame's end, after
  // time has advanced.
  EXPECT_FLOAT_EQ(world.GetTime().TimeSinceSceneLoad(), 0.f);
  // A name that was not registered is refused at the call.
  EXPECT_FALSE(world.LoadScene("Nope"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Overrides no hook, so it has no work in a frame.
class Idle : public Component {
 public:
  REFLECT(Idle)
};

class Ticker : public Component {
 public:
  int updates = 0, lateUpdates = 0;
  void OnUpdate() override { ++updates; }
  void OnLateUpdate() override { ++lateUpdates; }
  REFLECT(Ticker)
};

// Components without per-frame work drop out of the frame loop; the others keep ticking, also across the
// compaction that follows destruction of their neighbours.
TEST(TickTest, IdleComponentsDropOutAndOthersKeepTicking) {
  World world;
  std::vector<GameObject*> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(world.CreateObject("idle"));
    idle.back()->AddComponent<Idle>();
  }
  auto* ticker = world.CreateObject("ticker")->AddComponent<Ticker>();
  world.Step(0.1f);
  // The ticker is the fifth component. Removing the first and third leaves gaps before it, so it
  // has to survive being moved.
  world.DestroyImmediate(idle[0]);
  world.DestroyImmediate(idle[2]);
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(ticker->updates, 3);
  EXPECT_EQ(ticker->lateUpdates, 3);
  auto* late = world.CreateObject("late")->AddComponent<Ticker>();
  world.Step(0.1f);
  // Added between frames, it starts and updates in the very next step.
  EXPECT_EQ(late->updates, 1);
  EXPECT_EQ(ticker->updates, 4);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The frame loop passes idle and switched-off slots eight at a time: a ticker anywhere among many others
// (at a run's start, in its middle, in the tail shorter than a run) ticks once a frame, and not while its
// object is off or it is disabled.
TEST(TickTest, TickersAmongManyIdleOrSwitchedOffSlotsTickOnceAFrame) {
  // With 20 slots the runs are 0 to 7, 8 to 15 and a tail of 16 to 19. So 0, 8 and 16 are first in
  // a run, 3 and 13 inside one, 7 the last of a full run and 19 the last of the tail.
  for (int at : {0, 3, 7, 8, 13, 16, 19}) {
    SCOPED_TRACE("ticker at slot " + std::to_string(at));
    World world;
    std::vector<Ticker*> off;
    Ticker* ticker = nullptr;
    for (int i = 0; i < 20; ++i) {
      GameObject* o = world.CreateObject("slot");
      if (i == at) {
        ticker = o->AddComponent<Ticker>();
      } else if (i % 2) {
        o->AddComponent<Idle>();
      } else {
        // Even slots get a ticker on an inactive object and odd ones an Idle, so the ticker under
        // test has both kinds around it.
        off.push_back(o->AddComponent<Ticker>());
        o->SetActive(false);
      }
    }
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(ticker->updates, 2);
    EXPECT_EQ(ticker->lateUpdates, 2);
    for (const Ticker* t : off) EXPECT_EQ(t->updates, 0);
    ticker->SetEnabled(false);
    world.Step(0.1f);
    EXPECT_EQ(ticker->updates, 2) << "disabled";
    ticker->SetEnabled(true);
    // This is slot 0, or slot 2 when the ticker under test has slot 0. It was never active during
    // a frame, so it starts and ticks in the same step.
    off.front()->GetGameObject().SetActive(true);
    world.Step(0.1f);
    EXPECT_EQ(ticker->updates, 3) << "enabled again";
    EXPECT_EQ(off.front()->updates, 1) << "switched on, started and ticking";
  }
}

}  // namespace
}  // namespace engine
