/*
 * Checks how materials are shared and copied, how meshes treat their vertices and indices, and how
 * visibility hooks and a particle burst behave over time. The material and mesh tests run without
 * a GL context, while the visibility tests use the headless fixture and advance the world by hand.
 * Those draw into a 50 by 100 texture with an orthographic size of 5, which is half the view's
 * height, so the view reaches 2.5 units to each side.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

TEST(MaterialTest, RendererCopiesTheSharedMaterialOnFirstWriteOnly) {
  World world;
  auto shared = Material::Create("Unlit/VertexColor", "Pieces");
  auto* a = world.CreateObject("A")->AddComponent<MeshRenderer>();
  auto* b = world.CreateObject("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // GetMaterial itself makes the copy, before any value is written, so even a caller that only
  // reads ends up with its own material.
  const std::shared_ptr<Material> own = a->GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Pieces (Instance)");
  EXPECT_EQ(a->GetMaterial(), own);  // the second use keeps the copy
  // The copy replaces the renderer's shared material, so later edits to the original no longer
  // reach this renderer.
  EXPECT_EQ(a->SharedMaterial(), own);
  own->SetFloat("_IsGreyScale", 1);
  // The fallback of -1 tells a stored 0 apart from a missing property.
  EXPECT_EQ(shared->GetFloat("_IsGreyScale", -1), 0.f);
  EXPECT_EQ(b->SharedMaterial(), shared);

  // Assigning shares; the next GetMaterial copies the newly assigned one.
  a->SetMaterial(shared);
  EXPECT_EQ(a->SharedMaterial(), shared);
  EXPECT_NE(a->GetMaterial(), shared);

  // A copy of the object copies the reference to the material, not the material.
  GameObject* c = world.Instantiate(b->GetGameObject());
  EXPECT_EQ(c->GetComponent<MeshRenderer>()->SharedMaterial(), shared);
  // With no material assigned there is nothing to copy, and the result is null.
  EXPECT_EQ(world.CreateObject("Empty")->AddComponent<MeshRenderer>()->GetMaterial(), nullptr);
}

TEST(MaterialTest, ParametersStartAtTheShaderDefaultsAndKeepTheirKind) {
  auto glare = Material::Create("Effects/Glare");
  EXPECT_EQ(glare->GetFloat("_Speed"), 1.f);
  EXPECT_EQ(glare->GetColor("_HightlightColor"), Color::White());
  glare->SetFloat("_StartTime", 2.5f);
  glare->SetColor("_HightlightColor", Color(1, 0.5f, 0));
  EXPECT_EQ(glare->GetFloat("_StartTime"), 2.5f);
  EXPECT_EQ(glare->GetColor("_HightlightColor"), Color(1, 0.5f, 0));
  EXPECT_EQ(glare->GetFloat("_HightlightColor", -1), -1.f);  // a colour is not a float
  EXPECT_FALSE(glare->HasProperty("_Nothing"));
  auto copy = Material::CopyOf(*glare);
  copy->SetFloat("_StartTime", 9);
  EXPECT_EQ(glare->GetFloat("_StartTime"), 2.5f);

  ScopedLogCapture cap;
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  EXPECT_TRUE(cap->Contains("Shader \"No/Such\" does not exist", LogLevel::Error));
  auto fallback = std::make_shared<Material>(nullptr);
  EXPECT_EQ(fallback->GetShader()->name, "Unlit/VertexColor");
}

TEST(MeshTest, BoundsFollowVerticesAndBadTrianglesAreDropped) {
  Mesh m("Piece");
  m.SetVertices({{-1, 0, 2}, {3, 1, 2}, {0, -2, 4}});
  EXPECT_EQ(m.GetBounds().Min(), Vec3(-1, -2, 2));
  // x runs from -1 to 3, y from -2 to 1 and z from 2 to 4, which gives 4, 3 and 2.
  EXPECT_EQ(m.GetBounds().Size(), Vec3(4, 3, 2));
  // A valid list goes in first, so the count of 0 below shows that a rejected list also clears the
  // triangles set before it.
  m.SetTriangles({0, 1, 2});
  EXPECT_EQ(m.TriangleCount(), 1u);
  struct Case {
    std::vector<uint32_t> indices;
    const char* message;
  };
  // Two indices don't make a triangle, and with three vertices the highest valid index is 2.
  for (const Case& c : {Case{{0, 1}, "is not a multiple of three"}, Case{{0, 1, 3}, "refers past the vertices"}}) {
    ScopedLogCapture cap;
    m.SetTriangles(c.indices);
    EXPECT_TRUE(cap->Contains(c.message, LogLevel::Error)) << c.message;
    EXPECT_EQ(m.TriangleCount(), 0u);
  }
}

// Records the hooks as letters in call order, so one string comparison checks both their number
// and their sequence.
class VisibilityProbe : public Component {
 public:
  REFLECT(VisibilityProbe)
  void OnBecameVisible() override { events += "V"; }
  void OnBecameInvisible() override { events += "I"; }
  std::string events;
};

class VisibilityTest : public HeadlessGlTest {};

TEST_F(VisibilityTest, HooksFireWhenBoundsEnterAndLeaveTheView) {
  Camera& cam = AddCamera(true, 5.f);
  cam.SetTargetTexture(std::make_shared<RenderTexture>(50, 100));
  GameObject& tri = AddTriangle({0, 0, 5}, Color(1, 0, 0), 0.5f);
  auto* probe = tri.AddComponent<VisibilityProbe>();
  W().Step(1.f / 60);
  EXPECT_EQ(probe->events, "V");
  W().Step(1.f / 60);
  EXPECT_EQ(probe->events, "V");               // only changes are reported
  tri.GetTransform().SetPosition({10, 0, 5});  // half width is 2.5
  W().Step(1.f / 60);
  EXPECT_EQ(probe->events, "VI");
  // The triangle spans x from 2.2 to 3.2 and the view ends at 2.5. Its centre is outside, but
  // overlapping bounds are enough to be visible.
  tri.GetTransform().SetPosition({2.7f, 0, 5});  // partly inside
  W().Step(1.f / 60);
  EXPECT_EQ(probe->events, "VIV");
  tri.GetTransform().SetPosition({0, 0, -5});  // behind the camera
  W().Step(1.f / 60);
  EXPECT_EQ(probe->events, "VIVI");
  tri.GetTransform().SetPosition({0, 0, 5});
  W().Step(1.f / 60);
  tri.GetComponent<MeshRenderer>()->SetEnabled(false);
  // The step before added the fifth letter. Disabling the renderer adds the last one at once,
  // without another step.
  EXPECT_EQ(probe->events, "VIVIVI");
  EXPECT_FALSE(tri.GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(VisibilityTest, ParticlesBurstFallAndEnd) {
  Random::Seed(7);
  Camera& cam = AddCamera(true, 5.f);
  auto rt = std::make_shared<RenderTexture>(50, 100);
  cam.SetTargetTexture(rt);
  GameObject* o = W().CreateObject("Burst");
  // Kept inactive while the fields are set, because activation starts the burst and must find the
  // final values.
  o->SetActive(false);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burstCount = 40;
  ps->duration = 0.5f;
  ps->startLifetime = 0.5f;
  ps->startSize = 1.f;
  ps->startColor = Color(1, 1, 0);
  ps->simulationSpeed = 2.f;
  o->GetTransform().SetPosition({0, 0, 5});
  o->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  // The whole burst exists as soon as the object is active, before any step.
  EXPECT_EQ(ps->ParticleCount(), 40u);
  W().Step(0.01f);
  Image img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(25, 50), {255, 255, 0, 255}, 40));
  for (int i = 0; i < 20; ++i) W().Step(0.02f);  // 0.4 s at double speed: past lifetime and duration
  // Together with the first step, 0.41 s have passed, or 0.82 s at double speed, against a
  // lifetime and duration of 0.5 s.
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
  // A system that has run out can be played again, and Stop ends it without waiting for a step.
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
}

}  // namespace
}  // namespace engine::testing
