/*
 * Feeds pointer input to a world, steps it one frame at a time and compares the handler calls,
 * kept as text in a shared log, so their order is checked as well as their presence. Input comes
 * either from Push calls, which queue until the next frame, or from a Display state written before
 * the step. A ray caster without a camera turns pixels into world points, and the nearest enabled
 * handler up the hierarchy from the collider that was hit receives the event. Within a frame hover
 * changes come first, then press, held and drag, or release followed by click or end of drag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/Pointer.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Writes "<object>:<event>" for every pointer event it receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerPressHandler,
                 public IPointerHoldHandler,
                 public IPointerReleaseHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Has to be set before the first event arrives, because Add uses it unchecked; Record does so.
  Events* log = nullptr;
  bool blockClickOnDrag = false;
  bool destroySelfOnPress = false;
  REFLECT(Recorder, blockClickOnDrag, destroySelfOnPress)

  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  // The suffix records whether a drag was already running when the pointer left, which tells an
  // exit in the frame that starts a drag from a later one.
  void OnPointerExit(PointerEventData& e) override { Add(e.dragging ? "exit(dragging)" : "exit"); }
  void OnPointerPressed(PointerEventData&) override {
    Add("pressed");
    if (destroySelfOnPress) GetWorld()->Destroy(Owner());
  }
  void OnPointerHeld(PointerEventData&) override { Add("held"); }
  void OnPointerReleased(PointerEventData&) override { Add("released"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("beginDrag"); }
  void OnDrag(PointerEventData& e) override {
    // Holds the horizontal movement since the previous frame, cut to whole pixels: from 200 to 230
    // logs drag30. Vertical movement is not logged.
    Add("drag" + std::to_string(static_cast<int>(e.delta.x)));
    if (blockClickOnDrag) e.eligibleForClick = false;
  }
  void OnEndDrag(PointerEventData&) override { Add("endDrag"); }

 private:
  void Add(const std::string& what) { log->push_back(Name() + ":" + what); }
};

// Only pressed and clicks, to show that each event finds its own receiver up the chain.
class ClickOnly : public Component, public IPointerClickHandler {
 public:
  Events* log = nullptr;
  REFLECT(ClickOnly)
  void OnPointerClick(PointerEventData&) override { log->push_back(Name() + ":click"); }
};

// A screen of 1 pixel per 1/100 world unit looking along +Z: pixel (x, y) is the world point (x/100, y/100).
class PointerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = &world.AddSystem<PointerInput>();
    input->AddRaycaster(std::make_unique<PhysicsRaycaster>([](World&, const Vec2& px) {
      // Pixel (200, 200) gives a ray from (2, 2, -10), which meets a box centred at (2, 2, 0).
      return std::optional<Ray>(Ray{{px.x / 100.f, px.y / 100.f, -10.f}, {0, 0, 1}});
    }));
  }
  // A unit box centred at world (x, y): pixels (100x-50 .. 100x+50).
  GameObject* Target(const char* name, float x, float y, Transform* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->AddComponent<BoxCollider>();
    o->GetTransform().SetPosition({x, y, 0});
    return o;
  }
  Recorder* Record(GameObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  Events Frame() {
    // Cleared first, so the returned copy holds this frame's events alone.
    log.clear();
    world.Step(1.f / 60.f);
    return log;
  }

  World world;
  PointerInput* input = nullptr;
  Events log;
};

TEST_F(PointerInputTest, PressHoldReleaseOverTheObjectClicks) {
  Record(Target("box", 2, 2));
  input->PushMove({200, 200});
  EXPECT_EQ(Frame(), (Events{"box:enter"}));
  input->PushDown({200, 200});
  EXPECT_EQ(Frame(), (Events{"box:pressed", "box:held"})) << "the press frame is a held frame";
  EXPECT_EQ(Frame(), (Events{"box:held"}));
  // Five pixels start no drag, while the 30 pixels of the next test do.
  input->PushMove({205, 200});  // under the drag threshold
  EXPECT_EQ(Frame(), (Events{"box:held"}));
  input->PushUp({205, 200});
  EXPECT_EQ(Frame(), (Events{"box:released", "box:click"}));
  EXPECT_EQ(Frame(), Events{}) << "nothing while idle over it";
}

TEST_F(PointerInputTest, DragOffTheObjectKeepsHeldAndEndsWithoutClick) {
  Record(Target("box", 2, 2));
  input->PushDown({200, 200});
  EXPECT_EQ(Frame(), (Events{"box:enter", "box:pressed", "box:held"}));
  input->PushMove({230, 200});
  // The first drag event carries the full 30 pixels, with nothing taken off for the threshold.
  EXPECT_EQ(Frame(), (Events{"box:held", "box:beginDrag", "box:drag30"}));
  input->PushMove({400, 200});
  // World x = 4 is outside the box, which ends at 2.5. Held and drag still go to the object that
  // was pressed, not to what lies under the pointer.
  EXPECT_EQ(Frame(), (Events{"box:exit(dragging)", "box:held", "box:drag170"}));
  EXPECT_EQ(Frame(), (Events{"box:held"})) << "no drag in a frame without movement";
  input->PushUp({400, 200});
  EXPECT_EQ(Frame(), (Events{"box:released", "box:endDrag"}));
}

TEST_F(PointerInputTest, ReleaseOverAnotherObjectIsNotAClickOnEither) {
  Record(Target("a", 2, 2));
  Record(Target("b", 5, 2));
  input->PushDown({200, 200});
  Frame();
  input->PushMove({500, 200});
  EXPECT_EQ(Frame(), (Events{"a:exit", "b:enter", "a:held", "a:beginDrag", "a:drag300"}))
      << "hover changes come before the drag starts in the same frame";
  input->PushUp({500, 200});
  // The release belongs to the pressed object; the one under the pointer hears nothing of it.
  EXPECT_EQ(Frame(), (Events{"a:released", "a:endDrag"}));
}

TEST_F(PointerInputTest, MoveArrivingWithTheReleaseStartsNoDrag) {
  Record(Target("a", 2, 2));
  Record(Target("b", 5, 2));
  input->PushDown({200, 200});
  input->PushMove({500, 200});
  input->PushUp({500, 200});
  EXPECT_EQ(Frame(), (Events{"a:enter", "a:pressed", "a:held"})) << "events after the press wait a frame";
  // The move to 500 is still queued, so it must not have shifted the recorded press point.
  EXPECT_EQ(input->Data().pressPosition, Vec2(200, 200));
  // The move and the release are handled together here. The pointer travelled 300 pixels, but with
  // the button up by the end of the frame there is no held and no drag, and the different object
  // underneath rules out a click.
  EXPECT_EQ(Frame(), (Events{"a:exit", "b:enter", "a:released"}));
}

TEST_F(PointerInputTest, TapWithinOneFrameIsSplitOverTwoFrames) {
  Record(Target("box", 2, 2));
  input->PushDown({200, 200});
  input->PushUp({200, 200});
  EXPECT_EQ(Frame(), (Events{"box:enter", "box:pressed", "box:held"}));
  // The static queries follow the same split: the pressed edge belongs to the first frame and the
  // released edge to the second, so no frame reports both.
  EXPECT_TRUE(Pointer::WasPressedThisFrame());
  EXPECT_FALSE(Pointer::WasReleasedThisFrame());
  EXPECT_EQ(Frame(), (Events{"box:released", "box:click"}));
  EXPECT_FALSE(Pointer::WasPressedThisFrame());
  EXPECT_TRUE(Pointer::WasReleasedThisFrame());
  EXPECT_FALSE(Pointer::IsPressed());
}

TEST_F(PointerInputTest, EachEventGoesToTheFirstReceiverUpTheChain) {
  GameObject* root = world.CreateObject("root");
  auto* click = root->AddComponent<ClickOnly>();
  click->log = &log;
  GameObject* mid = world.CreateObject("mid", &root->GetTransform());
  Record(mid);
  // Only this object has a collider. Its ancestors receive events because the search climbs from
  // it.
  GameObject* leaf = Target("leaf", 2, 2, &mid->GetTransform());
  auto* clickLeaf = leaf->AddComponent<ClickOnly>();
  clickLeaf->log = &log;
  clickLeaf->SetEnabled(false);  // a disabled handler is passed over

  input->PushDown({200, 200});
  // None of these three events has a handler on the leaf, so they climb to mid.
  EXPECT_EQ(Frame(), (Events{"mid:enter", "mid:pressed", "mid:held"}));
  input->PushUp({200, 200});
  EXPECT_EQ(Frame(), (Events{"mid:released", "mid:click"})) << "mid is nearer than root";
  mid->GetComponent<Recorder>()->SetEnabled(false);
  input->PushDown({200, 200});
  Frame();
  input->PushUp({200, 200});
  // The press found no receiver this time, yet the click still reaches root: its receiver is
  // looked up separately and does not depend on anyone having taken the press.
  EXPECT_EQ(Frame(), (Events{"root:click"}));
}

TEST_F(PointerInputTest, MovingBetweenCollidersOfOneReceiverIsNoExit) {
  GameObject* button = world.CreateObject("button");
  // The recorder sits on the parent, which has no collider. The two child boxes cover pixels 150
  // to 250 and 250 to 350, so they meet without a gap.
  Record(button);
  Target("left", 2, 2, &button->GetTransform());
  Target("right", 3, 2, &button->GetTransform());
  input->PushMove({200, 200});
  EXPECT_EQ(Frame(), (Events{"button:enter"}));
  input->PushMove({300, 200});
  // Hover is tracked by receiver, not by collider, so the change of box goes unnoticed.
  EXPECT_EQ(Frame(), Events{});
  input->PushMove({800, 200});
  EXPECT_EQ(Frame(), (Events{"button:exit"}));
}

TEST_F(PointerInputTest, HandlerMayCancelTheClick) {
  Record(Target("box", 2, 2))->blockClickOnDrag = true;
  // 180 and 220 both lie inside the box's 150 to 250, so the release happens over the pressed
  // object and the missing click can only come from the handler clearing eligibleForClick.
  input->PushDown({180, 200});
  Frame();
  input->PushMove({220, 200});
  EXPECT_EQ(Frame(), (Events{"box:held", "box:beginDrag", "box:drag40"}));
  input->PushUp({220, 200});
  EXPECT_EQ(Frame(), (Events{"box:released", "box:endDrag"})) << "dragged within the box, yet no click";
}

TEST_F(PointerInputTest, ObjectDestroyedByItsPressHandlerGetsNothingMore) {
  Record(Target("box", 2, 2))->destroySelfOnPress = true;
  input->PushDown({200, 200});
  EXPECT_EQ(Frame(), (Events{"box:enter", "box:pressed", "box:held"}))
      << "destruction is deferred to the end of the frame";
  // The button is still down, but the target is gone: no held, and no exit either.
  EXPECT_EQ(Frame(), Events{});
  input->PushUp({200, 200});
  EXPECT_EQ(Frame(), Events{});
  // The press target must read as null after the destruction, not as a pointer to the dead object.
  EXPECT_EQ(input->PressTarget(), nullptr);
}

TEST_F(PointerInputTest, PressOnNothingStillUpdatesTheRawState) {
  input->PushDown({10, 20});
  Frame();
  EXPECT_TRUE(Pointer::IsPressed());
  EXPECT_EQ(Pointer::Position(), Vec2(10, 20));
  EXPECT_EQ(input->PressTarget(), nullptr);
  // Both are pushed before one step. Back presses are taken one per frame, so neither is lost by
  // merging with the other.
  input->PushBack();
  input->PushBack();
  Frame();
  EXPECT_TRUE(Pointer::BackPressedThisFrame());
  Frame();
  EXPECT_TRUE(Pointer::BackPressedThisFrame()) << "two presses of back are two frames";
  Frame();
  EXPECT_FALSE(Pointer::BackPressedThisFrame());
}

// The host writes the Display once per frame; its edges become the same events as pushed ones.
TEST_F(PointerInputTest, DisplayStateFromTheHostDrivesTheSameEvents) {
  Record(Target("box", 2, 2));
  auto& display = world.AddSystem<Display>();
  auto hostFrame = [&](Vec2 pos, bool pressed, bool down, bool up, bool back = false) {
    // The state is replaced as a whole, so edges from the previous call do not linger into this
    // frame.
    display.pointer = PointerState{pos, pressed, down, up};
    display.backPressed = back;
    return Frame();
  };
  EXPECT_EQ(hostFrame({200, 200}, false, false, false), (Events{"box:enter"}));
  // Pressed is already false while both edges are set. The press is delivered now and the release
  // held over to the next frame, although that frame's state has no edge of its own.
  EXPECT_EQ(hostFrame({200, 200}, false, true, true), (Events{"box:pressed", "box:held"})) << "a quick tap";
  EXPECT_EQ(hostFrame({200, 200}, false, false, false), (Events{"box:released", "box:click"}));
  EXPECT_EQ(hostFrame({200, 200}, true, true, false), (Events{"box:pressed", "box:held"}));
  EXPECT_EQ(hostFrame({200, 200}, true, false, false), (Events{"box:held"})) << "an unchanged state adds nothing";
  EXPECT_EQ(hostFrame({900, 200}, true, false, false, true),
            (Events{"box:exit", "box:held", "box:beginDrag", "box:drag700"}));
  EXPECT_TRUE(Pointer::BackPressedThisFrame());
  EXPECT_EQ(hostFrame({900, 200}, false, false, true), (Events{"box:released", "box:endDrag"}));
}

// Pointer is read through static calls, so with no PointerInput in the world they have to fall
// back to idle values instead of failing or showing what an earlier world left behind.
TEST(PointerWithoutInput, ReadsIdle) {
  World world;
  EXPECT_FALSE(Pointer::IsPressed());
  EXPECT_FALSE(Pointer::WasPressedThisFrame());
  EXPECT_FALSE(Pointer::BackPressedThisFrame());
  EXPECT_EQ(Pointer::Position(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
