/*
 * Checks a component that builds a coloured quad behind the scene when its camera object becomes
 * active. The first fixture inspects the quad's mesh, transform, layer and material without
 * drawing; the second renders it with headless GL and reads pixels back. Both set the fields while
 * the object is inactive, because the quad is built from them on activation and does not follow
 * later changes.
 */
#include "game/audio/CameraGradientBackground.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/HeadlessGl.h"

namespace Vantora {
namespace {

using engine::Camera;
using engine::Color;
using engine::Vec3;

class CameraGradientBackgroundTest : public ::testing::Test {
 protected:
  // The display must exist before a backdrop is built, since the expected widths rest on its
  // aspect, 500 / 1000 = 0.5.
  void SetUp() override { world.AddSystem<engine::Display>().screen = engine::ScreenInfo{500, 1000, 1.f}; }

  // A camera object with orthographic size 5, far plane 100 and the screen's aspect 0.5.
  engine::GameObject* CameraObject() {
    engine::GameObject* o = world.CreateObject("Main Camera");
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->farClipPlane = 100;
    return o;
  }

  // Activation happens before the return, so the caller can inspect the plane, or its absence,
  // without stepping the world.
  CameraGradientBackground* AddBackdrop(engine::GameObject* o, int layer) {
    // Fields must be set before creation, as a scene file would: build on an inactive object.
    o->SetActive(false);
    auto* bg = o->AddComponent<CameraGradientBackground>();
    bg->GradientLayer = layer;
    bg->TopColor = Color(1, 0, 0);
    bg->BottomColor = Color(0, 1, 0);
    bg->Mat = material;
    o->SetActive(true);
    return bg;
  }

  engine::World world;
  std::shared_ptr<engine::Material> material = engine::Material::Create("Unlit/VertexColor", "Backdrop");
};

TEST_F(CameraGradientBackgroundTest, QuadCornersColoursPlacementAndMaterialCopy) {
  engine::GameObject* cam = CameraObject();
  CameraGradientBackground* bg = AddBackdrop(cam, 7);
  engine::GameObject* plane = bg->Plane();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->Name(), "Gradient Plane");
  EXPECT_EQ(plane->GetTransform().Parent(), &cam->GetTransform());
  // The vertices carry a depth of 1 themselves, so the quad ends up at 98 + 1 = 99, one unit
  // inside the far plane at 100 and not clipped by it.
  EXPECT_EQ(plane->GetTransform().LocalPosition(), Vec3(0, 0, 98));
  // The x scale stretches the corners from 2.5 to 5 units either side, twice the view's half
  // width, so the sides are covered with room to spare. The height fits exactly.
  EXPECT_EQ(plane->GetTransform().LocalScale(), Vec3(2, 1, 1));
  EXPECT_EQ(plane->Layer(), 7);

  const auto& mesh = plane->GetComponent<engine::MeshFilter>()->mesh;
  ASSERT_NE(mesh, nullptr);
  // Top left, top right, bottom left, bottom right. Half the height is the orthographic size, 5,
  // and half the width is 5 * 0.5 = 2.5. The colour checks below rely on this order.
  const std::vector<Vec3> corners{{-2.5f, 5, 1}, {2.5f, 5, 1}, {-2.5f, -5, 1}, {2.5f, -5, 1}};
  ASSERT_EQ(mesh->Vertices().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(mesh->Vertices()[i].x, corners[i].x, 1e-5f) << i;
    EXPECT_NEAR(mesh->Vertices()[i].y, corners[i].y, 1e-5f) << i;
    EXPECT_NEAR(mesh->Vertices()[i].z, corners[i].z, 1e-5f) << i;
  }
  // Two triangles sharing the edge between corners 1 and 2, both wound clockwise as the camera
  // sees them, so culling treats them alike.
  EXPECT_EQ(mesh->Triangles(), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
  const auto colors = mesh->Colors32();
  EXPECT_EQ(colors[0], engine::Color32::From(Color(1, 0, 0)));
  EXPECT_EQ(colors[1], engine::Color32::From(Color(1, 0, 0)));
  EXPECT_EQ(colors[2], engine::Color32::From(Color(0, 1, 0)));
  EXPECT_EQ(colors[3], engine::Color32::From(Color(0, 1, 0)));

  const auto& used = plane->GetComponent<engine::MeshRenderer>()->SharedMaterial();
  ASSERT_NE(used, nullptr);
  // The quad has a material object of its own with the same shader, so a change to it leaves the
  // shared source material alone.
  EXPECT_NE(used, material);
  EXPECT_EQ(used->GetShader(), material->GetShader());
}

TEST_F(CameraGradientBackgroundTest, LayerIsClampedToTheValidRange) {
  struct Case {
    int given;
    int used;
  };
  for (const Case& c : {Case{40, 31}, Case{-3, 0}, Case{0, 0}, Case{31, 31}, Case{12, 12}}) {
    SCOPED_TRACE(c.given);
    CameraGradientBackground* bg = AddBackdrop(CameraObject(), c.given);
    // The clamped value is written back to the field, not just applied to the plane: 40 reads as
    // 31 afterwards and -3 as 0.
    EXPECT_EQ(bg->GradientLayer, c.used);
    ASSERT_NE(bg->Plane(), nullptr);
    EXPECT_EQ(bg->Plane()->Layer(), c.used);
  }
}

TEST_F(CameraGradientBackgroundTest, WithoutCameraLogsAndBuildsNothing) {
  engine::ScopedLogCapture cap;
  engine::GameObject* o = world.CreateObject("Not a camera");
  CameraGradientBackground* bg = AddBackdrop(o, 7);
  EXPECT_TRUE(
      cap->Contains("[ERROR] CameraGradientBackground must be attached to the Camera!", engine::LogLevel::Error));
  EXPECT_EQ(bg->Plane(), nullptr);
  // Looks for a plane left at the top of the scene; the next check covers one left as a child of
  // the object.
  EXPECT_EQ(world.FindByPath("Gradient Plane"), nullptr);
  EXPECT_EQ(o->GetTransform().ChildCount(), 0u);
}

TEST_F(CameraGradientBackgroundTest, LaterChangesLeaveTheQuadAlone) {
  engine::GameObject* cam = CameraObject();
  CameraGradientBackground* bg = AddBackdrop(cam, 7);
  const auto mesh = bg->Plane()->GetComponent<engine::MeshFilter>()->mesh;
  // A copy of the positions, so the comparison after the step has something independent to compare
  // with.
  const auto before = mesh->Vertices();
  bg->TopColor = Color(0, 0, 0);
  // Ten times the old size: a quad that followed the camera would have its top corners at y = 50
  // instead of 5.
  cam->GetComponent<Camera>()->orthographicSize = 50;
  world.Step(1.f / 60);
  EXPECT_EQ(mesh->Vertices(), before);
  EXPECT_EQ(mesh->Colors32()[0], engine::Color32::From(Color(1, 0, 0)));
}

class CameraGradientBackgroundRenderTest : public engine::testing::HeadlessGlTest {};

TEST_F(CameraGradientBackgroundRenderTest, FillsTheViewTopToBottom) {
  SetScreen(50, 100);
  Camera& cam = AddCamera(true, 5.f, Color::Black());
  cam.GetGameObject().SetActive(false);
  auto* bg = cam.GetGameObject().AddComponent<CameraGradientBackground>();
  bg->Mat = engine::Material::Create("Unlit/VertexColor");
  bg->TopColor = Color(0, 0, 1);
  bg->BottomColor = Color(1, 1, 1);
  cam.GetGameObject().SetActive(true);
  auto rt = std::make_shared<engine::RenderTexture>(50, 100);
  cam.Render(rt);
  engine::Image img = rt->ReadPixels();
  // Row 0 of the image is the top of the view, so it shows the top colour, and row 99 shows the
  // bottom one.
  EXPECT_TRUE(engine::testing::Near(img.At(25, 0), {0, 0, 255, 255}, 6));
  EXPECT_TRUE(engine::testing::Near(img.At(25, 99), {255, 255, 255, 255}, 6));
  // Halfway down, blue and white blend to about (127.5, 127.5, 255), within the tolerance of 6.
  // Sampling columns 0 and 49 also shows that the quad reaches both side edges.
  EXPECT_TRUE(engine::testing::Near(img.At(0, 50), {128, 128, 255, 255}, 6));
  EXPECT_TRUE(engine::testing::Near(img.At(49, 50), {128, 128, 255, 255}, 6));
}

}  // namespace
}  // namespace Vantora
