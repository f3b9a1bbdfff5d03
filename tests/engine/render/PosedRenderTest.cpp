// Objects whose placement is in the world's pose store are drawn from it: where the store last put them, never
// where they were, and not at all once disabled or gone (also when their slot is taken by another object).
#include <functional>

#include "engine/core/PoseStore.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

class PosedRenderTest : public HeadlessGlTest {
 protected:
  const Color32 kBackground{0, 0, 128, 255};
  Camera* camera = nullptr;
  Transform* holder = nullptr;

  void SetUp() override {
    HeadlessGlTest::SetUp();
    if (!world_) return;
    SetScreen(64, 96);
    camera = &AddCamera(true, 5.f, Color(0, 0, 0.5f));
    holder = &W().CreateObject("Pieces")->GetTransform();
  }

  struct Piece {
    GameObject* object;
    PoseHandle pose;
  };
  // A triangle (apex up) under the holder at `pos`, its placement in the store.
  Piece AddPiece(const Vec3& pos, const Color& color) {
    GameObject& o = AddTriangle(pos, color, 0.6f, Material::Create("Unlit/VertexColor"));
    o.GetTransform().SetParent(holder, false);
    return {&o, PoseStore::Of(W()).Join(o.GetTransform())};
  }

  Color32 PixelAt(const Image& img, const Vec3& world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return img.AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
  }
};

TEST_F(PosedRenderTest, DrawsWhereTheStoreLastPutThem) {
  const Piece red = AddPiece({-1.5f, 2, 5}, Color(1, 0, 0));
  const Piece green = AddPiece({1.5f, 2, 5}, Color(0, 1, 0));
  PoseStore& store = PoseStore::Of(W());
  const Color32 redPx{255, 0, 0, 255}, greenPx{0, 255, 0, 255};
  W().Step(1.f / 60);
  Image img = Renderer().ReadScreen();
  ASSERT_TRUE(Near(PixelAt(img, {-1.5f, 2, 5}), redPx));
  ASSERT_TRUE(Near(PixelAt(img, {1.5f, 2, 5}), greenPx));

  // Each change is made only through one path; the pictures show the pieces where it put them.
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 redAt, greenAt;  // where the pieces' centres are now (world)
  };
  const Case cases[] = {
      {"a store write moves the red piece down",
       [&] {
         store.SetLocalPosition(red.pose, {-1.5f, -2, 5});
       },
       {-1.5f, -2, 5},
       {1.5f, 2, 5}},
      {"the object's own setter moves the green one down",
       [&] {
         green.object->GetTransform().SetLocalPosition({1.5f, -2, 5});
       },
       {-1.5f, -2, 5},
       {1.5f, -2, 5}},
      {"the shared parent moves both up",
       [&] {
         holder->SetLocalPosition({0, 3, 0});
       },
       {-1.5f, 1, 5},
       {1.5f, 1, 5}},
      // The pieces were read from their slots only, never through their transforms: later moves above
      // them must still reach the slots.
      {"the shared parent moves again",
       [&] {
         holder->SetLocalPosition({0, 2, 0});
       },
       {-1.5f, 0, 5},
       {1.5f, 0, 5}},
      {"and back",
       [&] {
         holder->SetLocalPosition({0, 3, 0});
       },
       {-1.5f, 1, 5},
       {1.5f, 1, 5}},
      {"the green one leaves the store and its transform moves it right",
       [&] {
         store.Leave(green.object->GetTransform());
         green.object->GetTransform().SetLocalPosition({2, -2, 5});
       },
       {-1.5f, 1, 5},
       {2, 1, 5}},
      {"a half turn through the store turns the red piece in place",
       [&] { store.SetRotation(red.pose, Quat(0, 0, 0, 1)); },
       {-1.5f, 1, 5},
       {2, 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    W().Step(1.f / 60);
    img = Renderer().ReadScreen();
    EXPECT_TRUE(Near(PixelAt(img, c.redAt), redPx)) << "the red piece where it was put";
    EXPECT_TRUE(Near(PixelAt(img, c.greenAt), greenPx)) << "the green piece where it was put";
  }
  // Where the pieces were before they moved is background again.
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, 2, 5}), kBackground));
  EXPECT_TRUE(Near(PixelAt(img, {1.5f, 1, 5}), kBackground));
  // The half turn about the view axis: the base is at the top now (the wide part), the apex below.
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f + 0.45f, 1 + 0.5f, 5}), redPx));
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f + 0.45f, 1 - 0.5f, 5}), kBackground));
}

TEST_F(PosedRenderTest, DisabledOrGonePiecesAreNotDrawn) {
  const Piece red = AddPiece({-1.5f, 2, 5}, Color(1, 0, 0));
  const Piece green = AddPiece({1.5f, 2, 5}, Color(0, 1, 0));
  PoseStore& store = PoseStore::Of(W());
  W().Step(1.f / 60);

  red.object->SetActive(false);
  store.SetLocalPosition(red.pose, {-1.5f, -2, 5});  // moved while hidden
  W().Step(1.f / 60);
  Image img = Renderer().ReadScreen();
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, 2, 5}), kBackground)) << "disabled";
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, -2, 5}), kBackground)) << "disabled and moved";
  red.object->SetActive(true);
  W().Step(1.f / 60);
  img = Renderer().ReadScreen();
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, -2, 5}), Color32{255, 0, 0, 255})) << "enabled again, where it was moved";

  red.object->GetComponent<MeshRenderer>()->SetEnabled(false);
  W().Step(1.f / 60);
  img = Renderer().ReadScreen();
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, -2, 5}), kBackground)) << "renderer disabled";

  W().DestroyImmediate(green.object);
  W().Step(1.f / 60);
  img = Renderer().ReadScreen();
  EXPECT_TRUE(Near(PixelAt(img, {1.5f, 2, 5}), kBackground)) << "destroyed";
  // A new piece takes the freed slot; the old handle moves nothing, and the new piece draws at its own place.
  const Piece blue = AddPiece({0, -3, 5}, Color(0, 0, 1));
  EXPECT_EQ(blue.pose.index, green.pose.index);
  store.SetLocalPosition(green.pose, {1.5f, 2, 5});
  W().Step(1.f / 60);
  img = Renderer().ReadScreen();
  EXPECT_TRUE(Near(PixelAt(img, {0, -3, 5}), Color32{0, 0, 255, 255})) << "the slot's new piece";
  EXPECT_TRUE(Near(PixelAt(img, {1.5f, 2, 5}), kBackground)) << "nothing where the gone piece's handle wrote";

  red.object->GetComponent<MeshRenderer>()->SetEnabled(true);
  red.object->SetLayer(5);
  camera->cullingMask = ~(1u << 5);
  W().Step(1.f / 60);
  img = Renderer().ReadScreen();
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, -2, 5}), kBackground)) << "on a layer the camera leaves out";
}

TEST_F(PosedRenderTest, OnDemandFramesSeeStoreWrites) {
  Renderer().SetDrawOnDemand(true);
  const Piece red = AddPiece({-1.5f, 2, 5}, Color(1, 0, 0));
  PoseStore& store = PoseStore::Of(W());
  W().Step(1.f / 60);
  W().Step(1.f / 60);
  EXPECT_FALSE(Renderer().DrewLastFrame()) << "nothing changed";
  store.SetLocalPosition(red.pose, {-1.5f, 2, 5});
  W().Step(1.f / 60);
  EXPECT_FALSE(Renderer().DrewLastFrame()) << "the same place again";
  store.SetLocalPosition(red.pose, {-1.5f, -2, 5});
  W().Step(1.f / 60);
  EXPECT_TRUE(Renderer().DrewLastFrame()) << "a store write";
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadScreen(), {-1.5f, -2, 5}), Color32{255, 0, 0, 255}));
  holder->SetLocalPosition({0, 1, 0});
  W().Step(1.f / 60);
  EXPECT_TRUE(Renderer().DrewLastFrame()) << "the parent moved";
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadScreen(), {-1.5f, -1, 5}), Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
