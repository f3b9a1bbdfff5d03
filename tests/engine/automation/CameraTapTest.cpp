/*
 * Taps objects through a real camera instead of the simple 100-pixel mapping, so that projection
 * and picking are checked against each other. A script step turns an object's position into a
 * pixel with MainCameraWorldToScreen, and PointerInput turns that pixel back into a ray that must
 * hit the same object's collider. Each test builds its own world and ticks the runner before each
 * world step.
 */
#include <gtest/gtest.h>

#include "engine/automation/AutomationRunner.h"
#include "engine/automation/MainCameraProjection.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/CameraScreenRay.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

class Tapped : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  REFLECT(Tapped, clicks)
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// The projection a script taps through and the ray the pointer casts must meet on the same object, for
// perspective and orthographic cameras alike, with objects away from the screen's centre.
TEST(CameraTap, TapByPathHitsTheObjectThroughTheMainCamera) {
  // Both kinds of camera get a fresh world, so no clicks or pointer state carry over from one to
  // the other.
  for (const bool ortho : {false, true}) {
    World world;
    world.AddSystem<Display>().screen = ScreenInfo{540, 960, 1.f};
    world.AddSystem<PointerInput>().AddRaycaster(std::make_unique<PhysicsRaycaster>(&MainCameraScreenRay));
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographic = ortho;

    GameObject* left = world.CreateObject("Left");
    // The box reaches only 0.25 units from its centre, so even a small mismatch between projection
    // and ray makes the tap miss.
    left->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    left->GetTransform().SetPosition({-1.5f, 2.f, 0});
    GameObject* right = world.CreateObject("Right");
    right->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    right->GetTransform().SetPosition({1.5f, -2.f, 0});
    auto* l = left->AddComponent<Tapped>();
    auto* r = right->AddComponent<Tapped>();

    AutomationRunner runner(world);
    runner.Context().worldToScreen = &MainCameraWorldToScreen;
    // One tap on the left and two on the right: different counts show up a swap of the two
    // objects.
    ASSERT_TRUE(runner.LoadText(R"([{"step": "tap", "object": "Left"}, {"step": "tap", "object": "Right"},
                                    {"step": "tap", "object": "Right"}])"));
    // The limit of 20 frames leaves room for three taps, each a press and a release, and stops a
    // stuck script; the check for Finished then fails.
    for (int i = 0; i < 20 && runner.Tick(); ++i) world.Step(1.f / 60.f);
    EXPECT_EQ(runner.GetState(), AutomationRunner::State::Finished) << runner.FailureMessage();
    EXPECT_EQ(l->clicks, 1) << (ortho ? "orthographic" : "perspective");
    EXPECT_EQ(r->clicks, 2) << (ortho ? "orthographic" : "perspective");
    // Taps alone would also pass if projection and ray were mirrored in the same way. Comparing
    // with 270 and 480, half of the 540 by 960 screen, pins down the actual directions.
    const auto s = MainCameraWorldToScreen(world, left->GetTransform().Position());
    ASSERT_TRUE(s);
    EXPECT_LT(s->x, 270.f) << "left of centre";
    EXPECT_GT(s->y, 480.f) << "above centre: pixels count up from the bottom";
  }
}

// A tap lands on what the main camera shows: objects on layers it does not draw are passed through.
TEST(CameraTap, LayersTheMainCameraDoesNotDrawAreNotHit) {
  World world;
  world.AddSystem<Display>().screen = ScreenInfo{540, 960, 1.f};
  // This raycaster takes the camera's culling mask into account.
  world.AddSystem<PointerInput>().AddRaycaster(PhysicsRaycaster::ForMainCamera());
  GameObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  // All layers but 5, the one that Front is put on below.
  cam->AddComponent<Camera>()->cullingMask = ~Physics::LayerBit(5);
  GameObject* front = world.CreateObject("Front");
  front->AddComponent<BoxCollider>();
  front->SetLayer(5);
  GameObject* back = world.CreateObject("Back");
  back->AddComponent<BoxCollider>();
  // Behind Front as seen from z = -10. Both lie on the ray through the centre, so Front would take
  // the click if its layer were not left out.
  back->GetTransform().SetPosition({0, 0, 3});
  auto* f = front->AddComponent<Tapped>();
  auto* b = back->AddComponent<Tapped>();

  AutomationRunner runner(world);
  // A tap at a point needs no worldToScreen hook, so none is set here.
  ASSERT_TRUE(runner.LoadText(R"([{"step": "tap", "at": {"fraction": [0.5, 0.5]}}])"));
  for (int i = 0; i < 5 && runner.Tick(); ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(f->clicks, 0);
  EXPECT_EQ(b->clicks, 1);
}

TEST(CameraTap, NoCameraIsAClearFailure) {
  World world;
  world.CreateObject("Thing")->AddComponent<BoxCollider>();
  AutomationRunner runner(world);
  runner.Context().worldToScreen = &MainCameraWorldToScreen;
  ASSERT_TRUE(runner.LoadText(R"([{"step": "tap", "object": "Thing"}])"));
  // The step fails in its first Tick, before any frame, and the message passes on the reason given
  // by the projection.
  EXPECT_FALSE(runner.Tick());
  EXPECT_EQ(runner.FailureMessage(),
            "script: step 1 (tap): cannot tap object \"Thing\": no camera to project \"Thing\" onto the screen");
}

}  // namespace
}  // namespace engine
