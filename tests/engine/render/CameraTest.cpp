/*
 * Checks the camera's conversions between world and screen, its picking rays, its pixel rectangle
 * and the choice of the main camera. The fixture gives a world a 400 by 800 display, and Make adds
 * cameras with fixed clip planes and sizes, so expected values can be worked out by hand. Screen
 * points have their origin at the bottom left, and their z is the distance in front of the camera
 * in world units.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Compares per component, so a failure names the axis that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
 protected:
  // Display must be in the world before a camera is asked for pixels, because without a target
  // texture its size comes from this screen.
  void SetUp() override { world.AddSystem<Display>().screen = ScreenInfo{400, 800, 1.f}; }
  Camera& Make(bool ortho, const Vec3& pos = Vec3(0), const Vec3& euler = Vec3(0)) {
    GameObject* o = world.CreateObject("Cam");
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    // Half the visible height: 4 gives 8 units over 800 pixels, or 100 pixels per unit.
    c->orthographicSize = 4;
    c->fieldOfView = 60;
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 200;
    return *c;
  }
  World world;
};

TEST_F(CameraTest, OrthographicMapsItsHalfHeightToTheScreenEdges) {
  Camera& cam = Make(true, {0, 0, -10});
  // Aspect 0.5: half width 2 units over 200 pixels, half height 4 over 400.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {200, 400, 10});
  ExpectNear(cam.WorldToScreenPoint({2, 4, 5}), {400, 800, 15});
  ExpectNear(cam.WorldToScreenPoint({-2, -4, 0}), {0, 0, 10});
  // The way back: x is (100 - 200) / 100 = -1, y is (600 - 400) / 100 = 2, and z is 3 in front of
  // -10, which is -7.
  ExpectNear(cam.ScreenToWorldPoint({100, 600, 3}), {-1, 2, -7});
}

TEST_F(CameraTest, ScreenAndWorldRoundTripFromAnyPlacement) {
  struct Case {
    bool ortho;
    Vec3 pos;
    Vec3 euler;
  };
  const Case cases[] = {{true, {0, 0, -10}, {0, 0, 0}},
                        {false, {0, 0, -10}, {0, 0, 0}},
                        {false, {3, -2, 5}, {20, 45, 10}},
                        {true, {1, 2, 3}, {0, 180, 0}},
                        {false, {0, 5, 0}, {90, 0, 0}}};
  const Vec3 screens[] = {{200, 400, 10}, {0, 0, 1}, {399, 799, 50}, {37, 612, 2.5f}};
  for (const Case& c : cases) {
    // Cameras of earlier cases stay in the world; a conversion must depend on its own camera
    // alone.
    Camera& cam = Make(c.ortho, c.pos, c.euler);
    for (const Vec3& s : screens) {
      SCOPED_TRACE(::testing::Message() << "ortho " << c.ortho << " euler " << c.euler.x << "," << c.euler.y
                                        << " screen " << s.x << "," << s.y);
      const Vec3 w = cam.ScreenToWorldPoint(s);
      // The allowed error grows with distance, from 0.002 at depth 1 to 0.1 at depth 50, since
      // rounding grows with the size of the coordinates.
      ExpectNear(cam.WorldToScreenPoint(w), s, 2e-3f * std::max(1.f, s.z));
    }
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePixel) {
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho);
    Camera& cam = Make(ortho, {1, 2, -10}, {0, 30, 0});
    const Vec3 forward = cam.GetTransform().Rotation() * Vec3(0, 0, 1);
    const Ray centre = cam.ScreenPointToRay({200, 400});
    ExpectNear(centre.direction, forward);
    // The origin lies 0.5 along the view direction, which is nearClipPlane, and not at the
    // camera's position.
    ExpectNear(centre.origin, Vec3(1, 2, -10) + forward * 0.5f);
    const Ray corner = cam.ScreenPointToRay({30, 700});
    EXPECT_NEAR(glm::length(corner.direction), 1.f, 1e-5f);
    // Any point along the ray must project back to the pixel it was cast through; 20 units out is
    // well inside the far plane.
    const Vec3 p = corner.At(20.f);
    const Vec3 s = cam.WorldToScreenPoint(p);
    EXPECT_NEAR(s.x, 30, 0.05f);
    EXPECT_NEAR(s.y, 700, 0.05f);
    // Orthographic rays are parallel, so even a corner pixel looks straight ahead.
    if (ortho) ExpectNear(corner.direction, forward);
  }
}

TEST_F(CameraTest, PerspectiveEdgeFollowsTheFieldOfView) {
  Camera& cam = Make(false);
  // At distance 1 the top edge is tan(30 deg) above the axis.
  ExpectNear(cam.ScreenToWorldPoint({200, 800, 1}), {0, std::tan(30 * kDeg2Rad), 1});
  // The field of view is vertical. The half width is the half height times the aspect of 0.5, so
  // at distance 2 it is 2 * 0.5 * tan(30 deg), about 0.577.
  ExpectNear(cam.ScreenToWorldPoint({400, 400, 2}), {2 * 0.5f * std::tan(30 * kDeg2Rad), 0, 2});
}

TEST_F(CameraTest, ViewportAndTargetTextureDecideThePixelRect) {
  Camera& cam = Make(true);
  cam.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
  // The viewport is in fractions of the 400 by 800 target: x 0.5 * 400, y 0.25 * 800, width 200,
  // height 400. Its centre is therefore pixel (300, 400), where a point on the axis must land.
  EXPECT_EQ(cam.PixelRect(), Vec4(200, 200, 200, 400));
  ExpectNear(cam.WorldToScreenPoint({0, 0, 1}), {300, 400, 1});
  cam.viewport = {0, 0, 1, 1};
  cam.SetTargetTexture(std::make_shared<RenderTexture>(300, 100));
  EXPECT_EQ(cam.TargetSize(), Vec2(300, 100));
  EXPECT_FLOAT_EQ(cam.Aspect(), 3.f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  // The three cameras made before the right one each miss one condition: the tag, being enabled,
  // or an active object.
  Camera& untagged = Make(true);
  Camera& off = Make(true);
  off.GetGameObject().SetTag("MainCamera");
  off.SetEnabled(false);
  Camera& hidden = Make(true);
  hidden.GetGameObject().SetTag("MainCamera");
  hidden.GetGameObject().SetActive(false);
  Camera& main = Make(true);
  main.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), &main);
  (void)untagged;
}

TEST_F(CameraTest, MainFollowsSceneOrderAndEnabling) {
  Camera& second = Make(true);
  second.GetGameObject().SetTag("MainCamera");
  Camera& first = Make(true);
  first.GetGameObject().SetTag("MainCamera");
  // Moves the later camera to the front of the scene order, so that creation order and scene order
  // disagree.
  first.GetGameObject().GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(Camera::Main(world), &first) << "scene order, not the order the cameras were enabled in";
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &second);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), &first);
  first.GetGameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(world), &second) << "the tag is read at the lookup";
  // The other camera lost its tag just above, so no candidate is left and the result is null.
  world.DestroyImmediate(&second.GetGameObject());
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace engine
