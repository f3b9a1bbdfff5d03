// Triangle soups packed one after another go to the batcher as one run; a batch that also holds an indexed mesh
// (so it draws through an index buffer) or draws lines must still place every object's triangles.
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

class BatchRunsTest : public HeadlessGlTest {};

TEST_F(BatchRunsTest, RunsOfSoupsBesideAnIndexedMesh) {
  SetScreen(64, 96);
  Camera& camera = AddCamera(true, 5.f, Color(0, 0, 0.5f));
  auto shared = Material::Create("Unlit/VertexColor");
  struct Placed {
    Vec3 at;
    Color32 colour;
  };
  const Placed soups[] = {
      {{-1.5f, 3, 5}, {255, 0, 0, 255}}, {{1.5f, 3, 5}, {0, 255, 0, 255}}, {{-1.5f, 0, 5}, {255, 255, 0, 255}}};
  for (const Placed& p : soups)
    AddTriangle(p.at, Color(p.colour.r / 255.f, p.colour.g / 255.f, p.colour.b / 255.f), 0.6f, shared);
  // A quad of four shared vertices (indices 0 1 2, 2 1 3): not a soup.
  GameObject* quad = W().CreateObject("Quad");
  quad->GetTransform().SetLocalPosition({1.5f, -3, 5});
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
  mesh->SetTriangles({0, 1, 2, 2, 1, 3});
  const Color cyan(0, 1, 1);
  mesh->SetColors({cyan, cyan, cyan, cyan});
  quad->AddComponent<MeshFilter>()->mesh = mesh;
  quad->AddComponent<MeshRenderer>()->sharedMaterial = shared;
  // One more soup after the indexed mesh: a run of its own.
  const Placed last{{-1.5f, -3, 5}, {255, 0, 255, 255}};
  AddTriangle(last.at, Color(1, 0, 1), 0.6f, shared);

  W().Step(1.f / 60);
  EXPECT_EQ(Renderer().Stats().drawCalls, 1);
  const Image img = Renderer().ReadScreen();
  auto at = [&](const Vec3& world) {
    const Vec3 s = camera.WorldToScreenPoint(world);
    return img.AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  for (const Placed& p : soups) EXPECT_TRUE(Near(at(p.at), p.colour)) << p.at.x << ", " << p.at.y;
  EXPECT_TRUE(Near(at(last.at), last.colour));
  // Both of the quad's triangles: near its lower left and upper right corners.
  EXPECT_TRUE(Near(at({1.5f - 0.35f, -3 - 0.35f, 5}), Color32{0, 255, 255, 255}));
  EXPECT_TRUE(Near(at({1.5f + 0.35f, -3 + 0.35f, 5}), Color32{0, 255, 255, 255}));
  EXPECT_TRUE(Near(at({0, 1.5f, 5}), Color32{0, 0, 128, 255})) << "nothing between them";
}

TEST_F(BatchRunsTest, ARunOfSoupsDrawnAsLines) {
  SetScreen(64, 96);
  Camera& camera = AddCamera(true, 5.f, Color(0, 0, 0));
  auto wire = Material::Create("Unlit/Wireframe");
  const Vec3 places[] = {{-1.5f, 2, 5}, {1.5f, 2, 5}};
  for (const Vec3& p : places) AddTriangle(p, Color(1, 1, 1), 1.5f, wire);
  W().Step(1.f / 60);
  const Image img = Renderer().ReadScreen();
  for (const Vec3& p : places) {
    // The bottom edge of each triangle is lit, its middle is not (lines, not filled triangles).
    int lit = 0;
    const Vec3 s = camera.WorldToScreenPoint(p + Vec3(0, -1.5f, 0));
    for (int dy = -2; dy <= 2; ++dy)
      if (img.AtScreen(static_cast<int>(s.x), static_cast<int>(s.y) + dy).r > 128) ++lit;
    EXPECT_GT(lit, 0) << "the edge of the triangle at " << p.x;
    const Vec3 mid = camera.WorldToScreenPoint(p);
    EXPECT_LT(img.AtScreen(static_cast<int>(mid.x), static_cast<int>(mid.y)).r, 64) << "its middle";
  }
}

}  // namespace
}  // namespace engine::testing
