#include "engine/render/RenderTexture.h"

#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

class RenderTextureTest : public HeadlessGlTest {};

TEST_F(RenderTextureTest, ClearColourAndSizeReadBack) {
  Camera& cam = AddCamera(true, 5.f, Color::FromBytes(10, 200, 30));
  auto rt = std::make_shared<RenderTexture>(40, 24, 24, 8);
  cam.Render(rt);
  EXPECT_GE(rt->ActualSamples(), 1);
  Image img = rt->ReadPixels();
  ASSERT_EQ(img.width, 40);
  ASSERT_EQ(img.height, 24);
  EXPECT_TRUE(Near(img.At(0, 0), {10, 200, 30, 255}));
  EXPECT_TRUE(Near(img.At(39, 23), {10, 200, 30, 255}));
}

TEST_F(RenderTextureTest, TriangleCoversItsPixelsOnly) {
  // Ortho half height 5 on a 100x100 target: 10 pixels per unit, world origin at pixel (50, 50).
  Camera& cam = AddCamera(true, 5.f, Color::Black());
  AddTriangle({0, 0, 5}, Color(1, 0, 0), 2.f);
  for (int samples : {1, 8}) {
    SCOPED_TRACE(samples);
    auto rt = std::make_shared<RenderTexture>(100, 100, 24, samples);
    cam.Render(rt);
    Image img = rt->ReadPixels();
    EXPECT_TRUE(Near(img.AtScreen(50, 45), {255, 0, 0, 255}));  // inside, below the centre
    EXPECT_TRUE(Near(img.AtScreen(50, 75), {0, 0, 0, 255}));    // above the apex (y = 2 units -> 70)
    EXPECT_TRUE(Near(img.AtScreen(10, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(img.AtScreen(32, 31), {255, 0, 0, 255}));  // near the lower-left corner (-2,-2)
  }
}

TEST_F(RenderTextureTest, PartialReadIsTheRequestedRectangle) {
  Camera& cam = AddCamera(true, 5.f, Color::Black());
  cam.viewport = {0.5f, 0, 0.5f, 1};  // right half only
  auto rt = std::make_shared<RenderTexture>(20, 10);
  // Left half keeps what was there before: clear it white first with a full-view camera.
  GameObject* o = W().CreateObject("Back");
  auto* back = o->AddComponent<Camera>();
  back->backgroundColor = Color::White();
  back->Render(rt);
  cam.Render(rt);
  Image left = rt->ReadPixels(0, 0, 10, 10);
  Image right = rt->ReadPixels(10, 0, 10, 10);
  ASSERT_EQ(left.width, 10);
  EXPECT_TRUE(Near(left.At(5, 5), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(right.At(5, 5), {0, 0, 0, 255}));
  EXPECT_TRUE(rt->ReadPixels(30, 0, 5, 5).Empty());
}

}  // namespace
}  // namespace engine::testing
