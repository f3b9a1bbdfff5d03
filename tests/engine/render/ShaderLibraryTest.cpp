#include <gtest/gtest.h>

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
      {"Effects/Unframe", {255, 0, 0, 255}, [](Material& m) { m.SetFloat("_Duration", 0.5f); }},
      {"Effects/Glare", {255, 255, 255, 255},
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

TEST_F(ShaderLibraryTest, UnframeRevealsOverItsDurationFromStartTime) {
  auto m = Material::Create("Effects/Unframe");
  m->SetFloat("_StartTime", 10.f);  // far in the future: nothing shows yet
  m->SetFloat("_Duration", 1.f);
  EXPECT_TRUE(Near(DrawQuad(m), {0, 0, 0, 255}));
  m->SetFloat("_StartTime", -5.f);  // long finished: the full picture
  W().Step(1.f / 60);
  EXPECT_TRUE(Near(Inside(), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
