/*
 * Checks that writing a block into a texture changes just that block and records the rectangle
 * still to be uploaded. The plain tests run without the GL fixture, because they look only at the
 * pixels held in memory and at the pending rectangle. The fixture test builds a scene with one
 * textured quad, steps the world to draw it and reads a pixel back, which shows whether a pending
 * block reached the GPU.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

TEST(TextureRegionTest, WritesOnlyTheBlockAndQueuesItsRectangle) {
  Texture2D tex(4, 3, Color32{0, 0, 0, 0});
  const std::vector<Color32> block(2 * 2, Color32{10, 20, 30, 40});
  tex.SetPixelsRegion(1, 1, 2, 2, block.data(), block.size());
  EXPECT_EQ(tex.PendingRegion(), (PixelRect{1, 1, 2, 2}));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      const Color32 want = inside ? Color32{10, 20, 30, 40} : Color32{0, 0, 0, 0};
      EXPECT_EQ(tex.Pixels()[y * 4 + x], want) << x << "," << y;
    }
  }
  // A second block widens the pending rectangle to cover both.
  tex.SetPixelsRegion(3, 0, 1, 1, block.data(), 1);
  // The first block spans x 1 to 2 and y 1 to 2, and the new one adds x 3 and y 0. The bounding
  // rectangle therefore starts at (1, 0) and is 3 by 3, including pixels that neither block wrote.
  EXPECT_EQ(tex.PendingRegion(), (PixelRect{1, 0, 3, 3}));
  // A whole new picture is uploaded whole; nothing partial stays pending.
  tex.SetPixels(1, 1, {Color32{}});
  EXPECT_TRUE(tex.PendingRegion().Empty());
}

TEST(TextureRegionTest, BlocksOutsideThePictureAreRefused) {
  struct Case {
    int x, y, w, h;
    size_t count;
  };
  // On a 4x3 picture, {3, 0, 2, 1} ends at x = 5 and {0, 2, 1, 2} at y = 4. The count equals w * h
  // in every row but {0, 0, 2, 2, 3}, which offers 3 pixels for 4, so each row breaks one rule.
  const Case cases[] = {{-1, 0, 1, 1, 1}, {0, -1, 1, 1, 1}, {3, 0, 2, 1, 2}, {0, 2, 1, 2, 2},
                        {0, 0, 0, 1, 0},  {0, 0, 2, 2, 3},  {0, 0, 5, 1, 5}};
  for (const Case& c : cases) {
    Texture2D tex(4, 3, Color32{0, 0, 0, 0});
    const std::vector<Color32> block(16, Color32{255, 0, 0, 255});
    ScopedLogCapture log;
    tex.SetPixelsRegion(c.x, c.y, c.w, c.h, block.data(), c.count);
    EXPECT_TRUE(log->Contains("does not fit", LogLevel::Error)) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_TRUE(tex.PendingRegion().Empty());
    EXPECT_EQ(tex.Pixels(), std::vector<Color32>(12, Color32{0, 0, 0, 0}));
  }
}

class TextureRegionUploadTest : public HeadlessGlTest {
 protected:
  // Draws a red quad textured with `tex` through "UI/Sprite" (vertex colour x texture) and reads its centre.
  Color32 Draw() {
    W().Step(1.f / 60);
    return rt_->ReadPixels().AtScreen(20, 20);
  }
  void Build(const std::shared_ptr<Texture2D>& tex) {
    Camera& cam = AddCamera(true, 5.f, Color::Black());
    rt_ = std::make_shared<RenderTexture>(40, 40);
    cam.SetTargetTexture(rt_);
    GameObject* o = W().CreateObject("Quad");
    o->GetTransform().SetPosition({0, 0, 5});
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-3, 3, 0}, {3, 3, 0}, {-3, -3, 0}, {3, -3, 0}});
    mesh->SetUVs({{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    const Color red(1, 0, 0);
    mesh->SetColors({red, red, red, red});
    auto material = Material::Create("UI/Sprite");
    material->SetTexture("_MainTex", tex);
    o->AddComponent<MeshFilter>()->mesh = mesh;
    o->AddComponent<MeshRenderer>()->sharedMaterial = material;
  }
  std::shared_ptr<RenderTexture> rt_;
};

TEST_F(TextureRegionUploadTest, ARegionWrittenAfterTheFirstUploadReachesTheGpu) {
  auto tex = std::make_shared<Texture2D>(2, 2, Color32{0, 255, 0, 255});
  tex->smooth = false;
  Build(tex);
  // This draw also performs the first full upload, so the block written next has to reach a
  // texture that already exists on the GPU.
  EXPECT_TRUE(Near(Draw(), {0, 0, 0, 255}));  // red x green
  const std::vector<Color32> white(4, Color32{255, 255, 255, 255});
  tex->SetPixelsRegion(0, 0, 2, 2, white.data(), white.size());
  EXPECT_FALSE(tex->PendingRegion().Empty());
  EXPECT_TRUE(Near(Draw(), {255, 0, 0, 255}));
  EXPECT_TRUE(tex->PendingRegion().Empty());
}

}  // namespace
}  // namespace engine::testing
