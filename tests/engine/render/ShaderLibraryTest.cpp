#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

class ShaderLibraryTest : public HeadlessGlTest {
 protected:
  // A red quad over the middle of an ortho view, drawn with `material`; returns a pixel inside it, off the
  // diagonal edge the two triangles share.
  Color32 DrawQuad(const std::shared_ptr<Material>& material, float time = 0) {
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
    o->AddComponent<MeshFilter>()->mesh = mesh;
    o->AddComponent<MeshRenderer>()->sharedMaterial = material;
    W().Step(time > 0 ? time : 1.f / 60);
    return Inside();
  }
  Color32 Inside() { return rt_->ReadPixels().AtScreen(28, 16); }

  std::shared_ptr<RenderTexture> rt_;
};

TEST_F(ShaderLibraryTest, EveryBuiltInShaderCompilesAndDraws) {
  auto texture = std::make_shared<Texture2D>(2, 2, Color32{0, 255, 0, 255});
  struct Case {
    const char* shader;
    Color32 centre;
    std::function<void(Material&)> setup;
  };
  const Case cases[] = {
      {"Unlit/VertexColor", {255, 0, 0, 255}, nullptr},
      {"Unlit/Wireframe", {0, 0, 0, 255}, nullptr},  // only the edges are drawn, not the middle
      {"Effects/Unframe", {255, 0, 0, 255}, [](Material& m) { m.SetFloat("_StartTime", -5.f); }},  // revealed
      {"Effects/Glare",
       {255, 255, 255, 255},
       [](Material& m) {  // a band that stays on its origin, the probed point
         m.SetFloat("_Speed", 0);
         m.SetFloat("_OriginX", 2.125f);  // the centre of the probed pixel
         m.SetFloat("_OriginY", -0.875f);
         m.SetFloat("_Delta", 0.5f);
       }},
      {"Unlit/Gradient", {255, 0, 0, 255}, nullptr},
      {"UI/Sprite", {0, 0, 0, 255}, [&](Material& m) { m.SetTexture("_MainTex", texture); }},  // red x green
      {"UI/Text", {0, 0, 0, 255}, [&](Material& m) { m.SetTexture("_MainTex", texture); }},    // alpha from red: 0
      {"Particles/Unlit", {255, 0, 0, 255}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    TearDown();
    SetUp();
    ScopedLogCapture cap;
    auto m = Material::Create(c.shader);
    if (c.setup) c.setup(*m);
    const Color32 got = DrawQuad(m, 1.f);
    EXPECT_FALSE(cap->Contains("does not", LogLevel::Error));
    EXPECT_TRUE(Near(got, c.centre, 4));
  }
}

// The reveal over one red triangle with barycentric UVs, 4 pixels a unit: its foot runs along pixel row 4.
class UnframeShaderTest : public HeadlessGlTest {
 protected:
  void SetUp() override {
    HeadlessGlTest::SetUp();
    Camera& cam = AddCamera(true, 5.f, Color::Black());
    rt_ = std::make_shared<RenderTexture>(40, 40);
    cam.SetTargetTexture(rt_);
    GameObject* o = W().CreateObject("Picture");
    o->GetTransform().SetPosition({0, 0, 5});
    auto mesh = std::make_shared<Mesh>("Picture");
    mesh->SetVertices({{-4, -4, 0}, {4, -4, 0}, {0, 4, 0}});
    mesh->SetUVs({{1, 0}, {0, 1}, {0, 0}});
    mesh->SetTriangles({0, 1, 2});
    const Color red(1, 0, 0);
    mesh->SetColors({red, red, red});
    o->AddComponent<MeshFilter>()->mesh = mesh;
    material_ = Material::Create("Effects/Unframe");
    material_->SetFloat("_Duration", 1.f);
    o->AddComponent<MeshRenderer>()->sharedMaterial = material_;
  }
  // Draws one frame with the reveal `progress` of the way through (its clock is the time since scene load).
  Image DrawAt(float progress) {
    const float next = W().GetTime().TimeSinceSceneLoad() + 1.f / 60;
    material_->SetFloat("_StartTime", next - progress);
    W().Step(1.f / 60);
    return rt_->ReadPixels();
  }
  std::shared_ptr<RenderTexture> rt_;
  std::shared_ptr<Material> material_;
};

// Every frame of the reveal shows the whole picture (no pixel of the triangle missing, nothing scattered over
// its inside); only its edges light up, and only in the middle of the reveal.
TEST_F(UnframeShaderTest, WholePictureOnEveryFrameWithEdgesLitOnlyMidReveal) {
  struct Case {
    float progress;
    bool edgesLit;
  };
  for (const Case& c :
       {Case{0.f, false}, Case{0.08f, true}, Case{0.3f, true}, Case{0.5f, true}, Case{1.f, false}, Case{3.f, false}}) {
    SCOPED_TRACE(c.progress);
    const Image frame = DrawAt(c.progress);
    int covered = 0, interiorOff = 0;
    for (int y = 6; y < 30; y += 2)
      for (int x = 14; x < 27; x += 2) {
        const Color32 p = frame.AtScreen(x, y);
        // Inside the triangle with a margin of two pixels from its sides.
        const bool inside = y >= 6 && y <= 30 - 2 * std::abs(x - 20) - 2;
        if (!inside) continue;
        ++covered;
        interiorOff += !(p.r > 240 && p.g < 12 && p.b < 12);
      }
    EXPECT_GT(covered, 20);
    EXPECT_EQ(interiorOff, 0) << "the inside is the picture's own colour";
    int lit = 0, missing = 0;
    for (int x = 6; x < 34; ++x) {
      const Color32 foot = frame.AtScreen(x, 4);
      missing += foot.r < 200;
      lit += foot.g > 40;
    }
    EXPECT_EQ(missing, 0) << "the picture's edge pixels are drawn";
    if (c.edgesLit) {
      EXPECT_GT(lit, 20) << "the wireframe shows along the foot";
    } else {
      EXPECT_EQ(lit, 0) << "no wireframe";
    }
  }
}

}  // namespace
}  // namespace engine::testing
