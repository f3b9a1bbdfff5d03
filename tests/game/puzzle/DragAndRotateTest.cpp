/*
 * Drives a DragAndRotate component through pointer calls and world steps and checks the rotation
 * that results. Pointer calls turn travel into DeltaX and DeltaY, and a world step turns the
 * object by those deltas. After release the deltas shrink with each step until a new press clears
 * them. Some tests set the deltas and MouseUp directly to look at the step alone.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/PuzzleSettings.h"

namespace Vantora {
namespace {

// The component lives in `world`, so `drag` is valid only as long as the fixture. With both
// settings at 10, a travel of 0.5 gives a delta of 5 and anything beyond 1 unit hits the cap.
class DragAndRotateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drag = world.CreateObject("root")->AddComponent<DragAndRotate>();
    drag->DeltaCoef = 10;
    drag->MaxSpeed = 10;
  }
  engine::Vec3 Eulers() const { return drag->GetTransform().EulerAngles(); }
  engine::World world;
  DragAndRotate* drag = nullptr;
};

TEST_F(DragAndRotateTest, SetVarsTakesTheDragSettings) {
  PuzzleSettingsValues s;
  s.dragMaxSpeed = 7;
  s.dragDeltaCoef = 12;
  // SetVars has to run while this scope is alive, as it reads the settings the scope puts in
  // place.
  ScopedPuzzleSettings scope(s);
  drag->SetVars();
  EXPECT_FLOAT_EQ(drag->MaxSpeed, 7);
  EXPECT_FLOAT_EQ(drag->DeltaCoef, 12);
}

TEST_F(DragAndRotateTest, FirstDragFiresOnceOnTheFirstHeldFrameEvenWithoutMoving) {
  int fired = 0;
  drag->OnFirstDragEvent.Add([&] { ++fired; });
  drag->PressAt({1, 1});
  EXPECT_EQ(fired, 0);
  drag->HoldAt({1, 1});
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(drag->DeltaX, 0);
  drag->Release();
  drag->PressAt({1, 1});
  drag->HoldAt({2, 2});
  // A second press and drag does not fire the event again: it comes once per component, not once
  // per press.
  EXPECT_EQ(fired, 1);
}

TEST_F(DragAndRotateTest, HeldPointerTurnsThenInertiaDecays) {
  drag->PressAt({1, 0});
  drag->HoldAt({0.5f, 0});  // 0.5 units left: DeltaX 5
  EXPECT_FLOAT_EQ(drag->DeltaX, 5);
  // Travel is measured from the last held position: 0.5 - (-2.5) is 3, times 10 is 30, cut to 10.
  drag->HoldAt({-2.5f, 0});  // 3 units: capped at 10
  EXPECT_FLOAT_EQ(drag->DeltaX, 10);
  drag->Release();
  // The step turns by the full 10 first and then shrinks the delta to 9.5. The next step adds 9.5,
  // giving 19.5 in total, and leaves 9.025.
  world.Step(1.f / 60);
  EXPECT_NEAR(Eulers().y, 10, 1e-3f);
  EXPECT_FLOAT_EQ(drag->DeltaX, 9.5f);
  world.Step(1.f / 60);
  EXPECT_FLOAT_EQ(drag->DeltaX, 9.025f);
  EXPECT_NEAR(Eulers().y, 19.5f, 1e-3f);
  // A new press stops the inertia at once.
  drag->PressAt({0, 0});
  EXPECT_FLOAT_EQ(drag->DeltaX, 0);
}

TEST_F(DragAndRotateTest, VerticalDragTurnsAboutTheHorizontalAxisNegated) {
  drag->PressAt({0, 0});
  drag->HoldAt({0, 0.4f});  // pointer up: DeltaY -4, applied as +4 about X
  drag->Release();
  world.Step(1.f / 60);
  EXPECT_NEAR(Eulers().x, 4, 1e-3f);
}

TEST_F(DragAndRotateTest, LockXTurnsOnlyAboutTheVerticalAxis) {
  drag->AxisLock = EDragAxisLock::X;
  drag->DeltaX = 3;
  drag->DeltaY = 4;
  // While the pointer counts as held the deltas do not decay, so three steps of 3 give exactly 9.
  drag->MouseUp = false;
  for (int i = 0; i < 3; ++i) world.Step(1.f / 60);
  EXPECT_NEAR(Eulers().y, 9, 1e-3f);
  EXPECT_NEAR(Eulers().x, 0, 1e-3f);
}

TEST_F(DragAndRotateTest, LimitsHoldThePuzzleAtTheirEdge) {
  drag->AxisLimits = {0, 75, 0};
  drag->GetTransform().SetRotation(engine::EulerToQuat({0, 70, 0}));
  drag->DeltaX = 10;
  drag->MouseUp = false;
  // 70 + 10 would be 80, so the turn stops at the limit of 75.
  world.Step(1.f / 60);
  EXPECT_NEAR(Eulers().y, 75, 1e-3f);
  EXPECT_NEAR(Eulers().x, 0, 1e-3f);
}

TEST_F(DragAndRotateTest, DisabledComponentKeepsItsDeltasForLater) {
  drag->DeltaX = 5;
  drag->SetEnabled(false);
  world.Step(1.f / 60);
  EXPECT_NEAR(Eulers().y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(drag->DeltaX, 5);
  drag->SetEnabled(true);
  world.Step(1.f / 60);
  EXPECT_NEAR(Eulers().y, 5, 1e-3f);
}

// Enabled while the pointer is already down (its press went by while it was off), the first held frame only
// finds the pointer; turning starts from there instead of jumping by the distance from an older press.
TEST_F(DragAndRotateTest, EnabledMidPressDoesNotJump) {
  drag->PressAt({5, 0});
  drag->HoldAt({5, 0});
  drag->SetEnabled(false);
  drag->SetEnabled(true);
  // Measured from the old position at 5 this would be a travel of 5 units and a delta at the cap
  // of 10.
  drag->HoldAt({0, 0});
  EXPECT_FLOAT_EQ(drag->DeltaX, 0) << "no jump toward the old press";
  EXPECT_FLOAT_EQ(drag->DeltaY, 0);
  drag->HoldAt({-0.3f, 0});
  EXPECT_NEAR(drag->DeltaX, 3, 1e-4f) << "and the next frame turns by its own move";
}

}  // namespace
}  // namespace Vantora
