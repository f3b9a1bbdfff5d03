// A whole frame: a gradient backdrop and a few hundred coloured triangles under a perspective camera,
// rendered into a texture, written as PNG and checked at known pixels.
#include <filesystem>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

class RenderSceneTest : public HeadlessGlTest {
 protected:
  static constexpr int kCols = 16, kRows = 20;
  static constexpr float kDepth = 10.f, kSize = 0.12f;

  Vec3 PiecePos(int c, int r) const { return {-2.8f + c * 0.3733f, -4.5f + r * 0.4737f, kDepth}; }
  static Color PieceColor(int c, int r) {
    static const Color palette[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}};
    return palette[(c + r) % 4];
  }

  void BuildScene(Camera& cam, std::shared_ptr<Material> pieces) {
    // Backdrop exactly filling the view at depth 90.
    const float halfH = 90.f * std::tan(cam.fieldOfView * 0.5f * kDeg2Rad), halfW = halfH * cam.Aspect();
    GameObject* back = W().CreateObject("Backdrop");
    auto quad = std::make_shared<Mesh>("Backdrop");
    quad->SetVertices({{-halfW, halfH, 90}, {halfW, halfH, 90}, {-halfW, -halfH, 90}, {halfW, -halfH, 90}});
    quad->SetUVs({{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    quad->SetTriangles({0, 1, 2, 1, 3, 2});
    back->AddComponent<MeshFilter>()->mesh = quad;
    auto gradient = Material::Create("Unlit/Gradient");
    gradient->SetColor("_TopColor", top);
    gradient->SetColor("_BottomColor", bottom);
    back->AddComponent<MeshRenderer>()->sharedMaterial = gradient;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) AddTriangle(PiecePos(c, r), PieceColor(c, r), kSize, pieces);
  }

  Color32 GradientAt(float yFromBottom, int height) const {
    return Color32::From(Lerp(bottom, top, (yFromBottom + 0.5f) / static_cast<float>(height)));
  }

  Color top{0.1f, 0.2f, 0.9f};
  Color bottom{0.95f, 0.9f, 0.8f};
};

TEST_F(RenderSceneTest, GradientAndPiecesAtKnownPixels) {
  auto rt = std::make_shared<RenderTexture>(270, 480, 24, 8);
  Camera& cam = AddCamera(false);
  cam.SetTargetTexture(rt);
  auto pieces = Material::Create("Unlit/VertexColor", "Pieces");
  BuildScene(cam, pieces);
  W().Step(1.f / 60);                          // the frame loop draws the camera into its texture
  EXPECT_EQ(Renderer().Stats().drawCalls, 2);  // one for the backdrop, one for all the pieces
  EXPECT_EQ(Renderer().Stats().renderersDrawn, kCols * kRows + 1);

  Image img = rt->ReadPixels();
  const std::string png = std::string(VANTORA_BINARY_DIR) + "/render_scene.png";
  ASSERT_TRUE(WritePng(img, png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  EXPECT_TRUE(Near(img.AtScreen(135, 0), GradientAt(0, 480), 6));
  EXPECT_TRUE(Near(img.AtScreen(135, 479), GradientAt(479, 480), 6));
  for (auto [c, r] : {std::pair{0, 0}, {15, 19}, {7, 10}, {3, 14}, {12, 2}}) {
    SCOPED_TRACE(::testing::Message() << "piece " << c << "," << r);
    const Vec3 centroid = PiecePos(c, r) + Vec3(0, -kSize / 3, 0);
    const Vec3 s = cam.WorldToScreenPoint(centroid);
    EXPECT_TRUE(Near(img.AtScreen(int(s.x), int(s.y)), Color32::From(PieceColor(c, r)), 6));
    // Halfway to the next column is a gap: the backdrop shows.
    const Vec3 gap = cam.WorldToScreenPoint(PiecePos(c, r) + Vec3(0.1866f, 0, 0));
    EXPECT_TRUE(Near(img.AtScreen(int(gap.x), int(gap.y)), GradientAt(std::floor(gap.y), 480), 8));
  }

  // The hard difficulty's greyscale switch on the shared piece material turns every piece grey.
  pieces->SetFloat("_IsGreyScale", 1);
  W().Step(1.f / 60);
  Image grey = rt->ReadPixels();
  const Vec3 s = cam.WorldToScreenPoint(PiecePos(0, 0) + Vec3(0, -kSize / 3, 0));
  const Color32 g = grey.AtScreen(int(s.x), int(s.y));
  EXPECT_TRUE(Near(g, {76, 76, 76, 255}, 4));  // red's luminance
}

TEST_F(RenderSceneTest, CullingMaskAndInactiveObjectsHidePieces) {
  auto rt = std::make_shared<RenderTexture>(100, 100);
  Camera& cam = AddCamera(true, 5.f, Color::Black());
  cam.SetTargetTexture(rt);
  GameObject& onHiddenLayer = AddTriangle({-2.5f, 0, 5}, Color(1, 0, 0));
  onHiddenLayer.SetLayer(5);
  GameObject& inactive = AddTriangle({2.5f, 0, 5}, Color(0, 1, 0));
  inactive.SetActive(false);
  AddTriangle({0, 2.5f, 5}, Color(0, 0, 1));
  cam.cullingMask = ~(1u << 5);
  W().Step(1.f / 60);
  Image img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(25, 48), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(75, 48), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(50, 73), {0, 0, 255, 255}));
  cam.cullingMask = 0xFFFFFFFFu;
  inactive.SetActive(true);
  W().Step(1.f / 60);
  img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(25, 48), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(75, 48), {0, 255, 0, 255}));
}

TEST_F(RenderSceneTest, CamerasDrawInDepthOrderIntoTheScreen) {
  SetScreen(60, 60);
  Camera& back = AddCamera(true, 5.f, Color(1, 0, 0));
  back.depth = -1;
  Camera& front = AddCamera(true, 5.f, Color(0, 0, 1));
  front.depth = 1;
  front.viewport = {0, 0, 0.5f, 1};
  W().Step(1.f / 60);
  Image img = Renderer().ReadScreen();
  ASSERT_EQ(img.width, 60);
  EXPECT_TRUE(Near(img.AtScreen(10, 30), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(img.AtScreen(50, 30), {255, 0, 0, 255}));
}

TEST_F(RenderSceneTest, CachedGeometryFollowsMeshEditsAndMeshSwaps) {
  auto rt = std::make_shared<RenderTexture>(100, 100);
  Camera& cam = AddCamera(true, 5.f, Color::Black());
  cam.SetTargetTexture(rt);
  GameObject& tri = AddTriangle({0, 0, 5}, Color(1, 0, 0), 2.f);
  W().Step(1.f / 60);
  EXPECT_TRUE(Near(rt->ReadPixels().AtScreen(50, 45), {255, 0, 0, 255}));

  auto& mesh = tri.GetComponent<MeshFilter>()->mesh;
  const Color blue(0, 0, 1);
  mesh->SetColors({blue, blue, blue});  // edited in place
  W().Step(1.f / 60);
  EXPECT_TRUE(Near(rt->ReadPixels().AtScreen(50, 45), {0, 0, 255, 255}));

  auto moved = std::make_shared<Mesh>("Moved");  // another mesh, off to the left
  moved->SetVertices({{-4, -1, 0}, {-2, -1, 0}, {-3, 1, 0}});
  moved->SetTriangles({0, 1, 2});
  mesh = moved;
  W().Step(1.f / 60);
  Image img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(50, 45), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(20, 48), {255, 255, 255, 255}));  // no colours: white

  tri.GetComponent<MeshFilter>()->mesh.reset();
  W().Step(1.f / 60);
  EXPECT_TRUE(Near(rt->ReadPixels().AtScreen(20, 48), {0, 0, 0, 255}));
}

// Mesh renderers' world vertices live in one array the render system keeps: removals leave holes that are
// compacted away, a mesh that grows takes a new span, and a replaced filter is found again. Each of these
// must still draw every renderer's own vertices.
TEST_F(RenderSceneTest, PackedGeometrySurvivesRemovalsCompactionAndNewFilters) {
  auto rt = std::make_shared<RenderTexture>(100, 100);
  Camera& cam = AddCamera(true, 5.f, Color::Black());
  cam.SetTargetTexture(rt);
  GameObject& red = AddTriangle({-2.5f, 0, 5}, Color(1, 0, 0));
  std::vector<GameObject*> fillers;
  for (int i = 0; i < 5000; ++i) fillers.push_back(&AddTriangle({0, -2.5f, 5}, Color(0, 1, 0), 0.5f));
  GameObject& blue = AddTriangle({2.5f, 0, 5}, Color(0, 0, 1));
  W().Step(1.f / 60);
  Image img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(25, 48), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(75, 48), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(img.AtScreen(50, 23), {0, 255, 0, 255}));

  // The last renderer takes the removed ones' places in the registry; then the holes are compacted.
  for (GameObject* f : fillers) W().DestroyImmediate(f);
  red.GetTransform().SetLocalPosition({-2.5f, 2.5f, 5});
  W().Step(1.f / 60);
  img = rt->ReadPixels();
  EXPECT_EQ(Renderer().Stats().renderersDrawn, 2);
  EXPECT_TRUE(Near(img.AtScreen(50, 23), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(25, 48), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(25, 73), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(75, 48), {0, 0, 255, 255}));

  // The blue mesh grows to two triangles: a second one appears below the first.
  auto& blueMesh = blue.GetComponent<MeshFilter>()->mesh;
  blueMesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {-1, -4, 0}, {1, -4, 0}, {0, -2, 0}});
  blueMesh->SetColors(std::vector<Color>(6, Color(0, 0, 1)));
  blueMesh->SetTriangles({0, 1, 2, 3, 4, 5});
  W().Step(1.f / 60);
  img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(75, 48), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(img.AtScreen(75, 20), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(img.AtScreen(25, 73), {255, 0, 0, 255}));

  // The red object's filter goes; a new one with a green mesh comes.
  W().DestroyImmediate(red.GetComponent<MeshFilter>());
  W().Step(1.f / 60);
  EXPECT_TRUE(Near(rt->ReadPixels().AtScreen(25, 73), {0, 0, 0, 255}));
  auto green = std::make_shared<Mesh>("Green");
  green->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
  green->SetColors(std::vector<Color>(3, Color(0, 1, 0)));
  green->SetTriangles({0, 1, 2});
  red.AddComponent<MeshFilter>()->mesh = green;
  W().Step(1.f / 60);
  img = rt->ReadPixels();
  EXPECT_TRUE(Near(img.AtScreen(25, 73), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(75, 48), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine::testing
