// The arrow keys, WASD and a controller's left stick turn the puzzle under the rules of a drag.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "game/puzzle/DragAndRotate.h"

namespace Vantora {
namespace {

using engine::Key;

class KeyAndStickTurnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keys = &world.AddSystem<engine::KeyInput>();
    pad = &world.AddSystem<engine::GamepadInput>();
    pointer = &world.AddSystem<engine::PointerInput>();
    // The component stands alone without a puzzle, so the deltas read below come straight from the
    // input systems.
    drag = world.CreateObject("root")->AddComponent<DragAndRotate>();
    drag->MaxSpeed = 10;
  }
  void Step() { world.Step(1.f / 60); }

  engine::World world;
  engine::KeyInput* keys = nullptr;
  engine::GamepadInput* pad = nullptr;
  engine::PointerInput* pointer = nullptr;
  DragAndRotate* drag = nullptr;
};

TEST(KeyTurnSpeed, RampsFromAFineStepToFullSpeed) {
  // The speed fits 1 + frames / 15 at these points, such as 1 + 15 / 15 = 2, and is held at 3 from
  // frame 30 on.
  const std::pair<int, float> cases[] = {{0, 1.f}, {15, 2.f}, {30, 3.f}, {90, 3.f}};
  for (auto [frames, speed] : cases) EXPECT_FLOAT_EQ(DragAndRotate::KeyTurnSpeed(frames), speed) << frames;
}

TEST_F(KeyAndStickTurnTest, HeldKeysTurnAsADragThatWayAndStopWhenLetGo) {
  struct Case {
    Key key;
    float deltaX, deltaY;  // on the first frame
  };
  // A drag to the right gives a negative DeltaX, a drag upwards a negative DeltaY.
  const Case cases[] = {{Key::Right, -1, 0}, {Key::D, -1, 0}, {Key::Left, 1, 0}, {Key::A, 1, 0},
                        {Key::Up, 0, -1},    {Key::W, 0, -1}, {Key::Down, 0, 1}, {Key::S, 0, 1}};
  // All cases share one component, so each must end at rest. The next key then starts again at
  // speed 1, which shows that the ramp restarts with each press.
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::KeyInput::Name(c.key));
    keys->PushKey(c.key, true);
    Step();
    EXPECT_FLOAT_EQ(drag->DeltaX, c.deltaX);
    EXPECT_FLOAT_EQ(drag->DeltaY, c.deltaY);
    EXPECT_FALSE(drag->MouseUp);
    EXPECT_TRUE(keys->IsClaimed(c.key)) << "the focus leaves the arrows alone while they turn the puzzle";
    Step();
    // One of the two deltas is zero, so the size of their sum is the speed of the axis that turns,
    // whichever key is held.
    EXPECT_NEAR(std::abs(drag->DeltaX + drag->DeltaY), DragAndRotate::KeyTurnSpeed(1), 1e-5f) << "speeding up";
    keys->PushKey(c.key, false);
    Step();
    EXPECT_EQ(drag->DeltaX, 0.f) << "no inertia after a key";
    EXPECT_EQ(drag->DeltaY, 0.f);
    EXPECT_TRUE(drag->MouseUp);
    // Taken after the frame that saw the release; one more frame must leave exactly this rotation.
    const engine::Quat rest = drag->GetTransform().Rotation();
    Step();
    EXPECT_EQ(drag->GetTransform().Rotation(), rest);
  }
}

TEST_F(KeyAndStickTurnTest, TheAxisLockAppliesToKeys) {
  drag->LockAxis(EDragAxisLock::X);  // no turning about the horizontal axis
  keys->PushKey(Key::Up, true);
  Step();
  // The lock removes the vertical delta itself, so the key is held and still nothing turns about
  // x.
  EXPECT_EQ(drag->DeltaY, 0.f);
  EXPECT_NEAR(drag->GetTransform().EulerAngles().x, 0.f, 1e-4f);
  keys->PushKey(Key::Up, false);
  keys->PushKey(Key::Left, true);
  Step();
  Step();
  // The other axis stays free: Left gives a positive DeltaX, and the y angle grows with it.
  EXPECT_GT(drag->GetTransform().EulerAngles().y, 1.5f);
}

TEST_F(KeyAndStickTurnTest, AKeyTurnIsTheFirstDrag) {
  int fired = 0;
  drag->OnFirstDragEvent.Add([&] { ++fired; });
  keys->PushKey(Key::Right, true);
  Step();
  Step();
  // The key is held for two frames but the event fires once, at the start of the turn and not on
  // each frame.
  EXPECT_EQ(fired, 1);
}

TEST_F(KeyAndStickTurnTest, TheStickTurnsByItsTiltPastTheDeadZone) {
  struct Case {
    engine::Vec2 stick;
    float deltaX, deltaY;
  };
  const float full = DragAndRotate::kStickTurnMax;
  // The tilt is rescaled from the edge of the dead zone, which the halfway case puts at 0.2: (0.6
  // - 0.2) / (1 - 0.2) = 0.5. The last case has a length of about 0.18, inside it.
  const Case cases[] = {{{1, 0}, -full, 0},
                        {{0, -1}, 0, full},
                        {{0.6f, 0}, -full * 0.5f, 0},  // halfway between the dead zone and full tilt
                        {{0.15f, -0.1f}, 0, 0}};       // resting in the dead zone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stick.x);
    pad->PushLeftStick(c.stick);
    Step();
    EXPECT_NEAR(drag->DeltaX, c.deltaX, 1e-5f);
    EXPECT_NEAR(drag->DeltaY, c.deltaY, 1e-5f);
    // Centring the stick stops the turn in the next frame, as with a released key, so no speed
    // carries over into the next case.
    pad->PushLeftStick({0, 0});
    Step();
    EXPECT_EQ(drag->DeltaX, 0.f);
  }
}

TEST_F(KeyAndStickTurnTest, AHeldPointerKeepsTheTurnToItself) {
  pointer->PushDown({10, 10});
  // The pointer system has to see the press before the key goes down, so that the pointer already
  // holds the turn.
  Step();
  drag->PressAt({1, 1});
  keys->PushKey(Key::Right, true);
  Step();
  EXPECT_EQ(drag->DeltaX, 0.f);
  // A key that turns nothing is not claimed either, so the arrow stays free for moving the focus.
  EXPECT_FALSE(keys->IsClaimed(Key::Right));
}

}  // namespace
}  // namespace Vantora
