// Frames on demand: a frame is drawn only when something it shows changed, a skipped frame leaves the last
// picture in place, and the plain shader variants draw the same pixels as the full shaders.
#include <functional>

#include "engine/render/Texture2D.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

// Each test here starts with drawing on demand switched on, and a test that needs every frame
// drawn switches it off itself.
class DrawOnDemandTest : public HeadlessGlTest {
 protected:
  void SetUp() override {
    HeadlessGlTest::SetUp();
    // The skip in the base SetUp only returns from that function, so this one carries on. Without
    // a context world_ is still null and Renderer() would dereference it.
    if (!world_) return;
    Renderer().SetDrawOnDemand(true);
  }
  // Advances the world by a sixtieth of a second and reports whether that frame was drawn, so a
  // test can make a change and judge it in one call.
  bool Step() {
    W().Step(1.f / 60);
    return Renderer().DrewLastFrame();
  }
};

TEST_F(DrawOnDemandTest, DrawsOnlyFramesThatChange) {
  SetScreen(64, 96);
  Camera& cam = AddCamera(true, 5.f, Color(0, 0, 0.5f));
  GameObject& tri = AddTriangle({0, 0, 5}, Color(1, 0, 0), 2.f, Material::Create("Unlit/VertexColor"));
  auto texture = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
  auto textured = Material::Create("UI/Sprite");
  textured->SetTexture("_MainTex", texture);
  // Spans x from 2.5 to 3.5, while the 64 by 96 view reaches 5 * 64 / 96 = 3.33 to the right. It
  // is therefore partly in view, and its texture, layer and active state all affect the picture.
  GameObject& other = AddTriangle({3, 3, 5}, Color(0, 1, 0), 0.5f, textured);
  Mesh& mesh = *tri.GetComponent<MeshFilter>()->mesh;
  auto* renderer = tri.GetComponent<MeshRenderer>();

  // The cases run in order on one scene and build on each other, so they can't be reordered
  // freely. Setting the same place again counts as no change only because the case before it put
  // the triangle there.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a move",
       [&] {
         tri.GetTransform().SetLocalPosition({0.5f, 0, 5});
       },
       true},
      {"the same place set again",
       [&] {
         tri.GetTransform().SetLocalPosition({0.5f, 0, 5});
       },
       false},
      {"the camera set where it is",
       [&] {
         cam.GetTransform().SetLocalPosition({0, 0, 0});
       },
       false},
      {"the camera moves",
       [&] {
         cam.GetTransform().SetLocalPosition({0.1f, 0, 0});
       },
       true},
      {"the clear colour", [&] { cam.backgroundColor = Color(0, 0.5f, 0); }, true},
      {"the material's tint", [&] { renderer->sharedMaterial->SetColor("_Color", Color(1, 1, 1, 0.5f)); }, true},
      {"the mesh's colours",
       [&] {
         mesh.SetColors({Color(0, 0, 1), Color(0, 0, 1), Color(0, 0, 1)});
       },
       true},
      {"a texture's pixels",
       [&] {
         texture->SetPixels(1, 1, {Color32{10, 20, 30, 255}});
       },
       true},
      {"a part of a texture",
       [&] {
         const Color32 px{1, 2, 3, 255};
         texture->SetPixelsRegion(0, 0, 1, 1, &px, 1);
       },
       true},
      {"the layer", [&] { other.SetLayer(3); }, true},
      {"a renderer switched off", [&] { other.SetActive(false); }, true},
      {"the screen size", [&] { SetScreen(48, 96); }, true},
      {"nothing again", [] {}, false},
  };
  // Uses up the first frame, which is drawn with no change made. Otherwise the "nothing" case
  // would see that draw.
  ASSERT_TRUE(Step()) << "the first frame";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(Step(), c.drawn);
    // A drawn frame must bring the remembered state up to date, or one change would cause draws
    // for ever. This step also gives the next case a settled start.
    EXPECT_FALSE(Step()) << "the frame after shows the same";
  }
}

TEST_F(DrawOnDemandTest, SkippedFramesKeepTheLastPictureAndSuspensionDrawsNothing) {
  SetScreen(64, 96);
  AddCamera(true, 5.f, Color(0, 0, 0.5f));
  GameObject& tri = AddTriangle({0, 0, 5}, Color(1, 0, 0), 2.f);
  ASSERT_TRUE(Step());
  const Image drawn = Renderer().ReadScreen();
  EXPECT_TRUE(Near(drawn.At(32, 48), Color32{255, 0, 0, 255}));
  EXPECT_FALSE(Step());
  // Compared byte for byte, with no tolerance, because a skipped frame must not touch the picture
  // at all.
  EXPECT_EQ(Renderer().ReadScreen().rgb, drawn.rgb);

  Renderer().SetSuspended(true);
  // Far outside the view's half width of 3.33, so any draw would show the clear colour at the
  // centre instead of red.
  tri.GetTransform().SetLocalPosition({100, 0, 5});
  EXPECT_FALSE(Step()) << "suspended: not even a change is drawn";
  EXPECT_EQ(Renderer().ReadScreen().rgb, drawn.rgb);
  // An explicit redraw works even while suspended. The centre is now the clear colour, whose blue
  // of 0.5 becomes about 128.
  Renderer().Redraw(W());
  EXPECT_TRUE(Near(Renderer().ReadScreen().At(32, 48), Color32{0, 0, 128, 255})) << "a redraw shows the state now";
  Renderer().SetSuspended(false);
  // Redraw has already shown the move, yet the first frame after the suspension is still expected
  // to draw. Skipping resumes with the one after it.
  EXPECT_TRUE(Step()) << "the first frame after a suspension draws";
  EXPECT_FALSE(Step());
}

TEST_F(DrawOnDemandTest, EveryFrameIsDrawnWhenOff) {
  Renderer().SetDrawOnDemand(false);
  AddCamera(true);
  // Nothing changes between these steps, so on demand only the first would be drawn.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step());
}

// The plain variants are chosen by the material's values and draw what the full shaders draw.
TEST_F(DrawOnDemandTest, PlainVariantsFollowTheMaterialAndDrawTheSamePixels) {
  struct Case {
    const char* shader;
    std::function<void(Material&)> set;
    bool plain;
  };
  const Case cases[] = {
      {"Unlit/VertexColor", [](Material&) {}, true},
      {"Unlit/VertexColor", [](Material& m) { m.SetColor("_Color", Color(1, 0.5f, 1)); }, false},
      {"Unlit/VertexColor", [](Material& m) { m.SetFloat("_IsGreyScale", 1.f); }, false},
      {"Unlit/VertexColor",
       [](Material& m) {
         // Switched on and back off: the choice depends on the values the material holds now, not
         // on whether they were ever written.
         m.SetFloat("_IsGreyScale", 1.f);
         m.SetFloat("_IsGreyScale", 0.f);
       },
       true},
      {"Unlit/Gradient", [](Material&) {}, true},
      {"Unlit/Gradient", [](Material& m) { m.SetColor("_TopColor", Color(0, 1, 0)); }, false},
      {"UI/Sprite", [](Material&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + (c.plain ? " plain" : " full"));
    auto m = Material::Create(c.shader);
    c.set(*m);
    // A plain variant is a separate shader object, so a differing address means that the variant
    // was chosen.
    EXPECT_EQ(&m->ShaderToDraw() != m->GetShader().get(), c.plain);
    if (c.plain) {
      EXPECT_EQ(m->ShaderToDraw().plain, nullptr);
      EXPECT_FALSE(m->ShaderToDraw().usesUV) << "positions and colours only";
    }
  }

  // A triangle with a colour per corner, through each plain variant and through its full shader forced by a
  // tint that changes nothing a byte can show.
  Renderer().SetDrawOnDemand(false);
  SetScreen(64, 96);
  AddCamera(true, 5.f, Color(0.2f, 0.2f, 0.2f));
  GameObject& tri = AddTriangle({0, 0, 5}, Color(1, 0, 0), 4.f);
  // Different corner colours make the comparison cover interpolation across the triangle, not just
  // a flat fill.
  tri.GetComponent<MeshFilter>()->mesh->SetColors({Color(1, 0, 0), Color(0, 1, 0), Color(0.2f, 0.4f, 1)});
  for (const char* shader : {"Unlit/VertexColor", "Unlit/Gradient"}) {
    SCOPED_TRACE(shader);
    auto material = Material::Create(shader);
    tri.GetComponent<MeshRenderer>()->sharedMaterial = material;
    Step();
    const Image plain = Renderer().ReadScreen();
    // 1 + 1e-7 rounds to 1 in the shader's arithmetic but is not white to the variant's rule.
    const Color almostWhite(1.f, 1.f, 1.f, 1.f - 1e-7f);
    material->SetColor(std::string(shader) == "Unlit/Gradient" ? "_TopColor" : "_Color", almostWhite);
    if (std::string(shader) == "Unlit/Gradient") material->SetColor("_BottomColor", almostWhite);
    // If the variant were still chosen here, both pictures would come from the same shader and
    // their equality would prove nothing.
    ASSERT_EQ(&material->ShaderToDraw(), material->GetShader().get());
    Step();
    const Image full = Renderer().ReadScreen();
    ASSERT_EQ(plain.rgb.size(), full.rgb.size());
    EXPECT_EQ(plain.rgb, full.rgb);
    // The clear colour is 0.2 * 255 = 51 per channel. Without this check two empty pictures would
    // also compare equal.
    EXPECT_FALSE(Near(plain.At(32, 48), Color32{51, 51, 51, 255})) << "the triangle was drawn";
  }
}

}  // namespace
}  // namespace engine::testing
