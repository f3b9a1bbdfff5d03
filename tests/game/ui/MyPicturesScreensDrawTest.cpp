// The screens of "My pictures" drawn with the built interface bundle, at a phone's 540x960 and a landscape
// window's 1000x600: the crop screen (the picture on the preview, dimmed outside the white frame, the chosen
// difficulty and the make button in the accent colours) and the delete confirm box. Frames are written next
// to the build for a look.
#include "game/bake/RgbaImage.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/my_pictures/PictureCropPanel.h"
#include "game/ui/panels/ConfirmPanel.h"
#include "tests/game/ui/GeneralUiDrawTest.h"

namespace engine::testing {
namespace {

const Color32 kAccent{0xFF, 0x8A, 0x3D, 255}, kAccentButton{0xE0, 0x6A, 0x1B, 255};
const Color32 kRed{220, 30, 20, 255}, kBlue{20, 30, 220, 255};

// Left half red, right half blue.
baker::Image RedBlue(int w, int h) {
  baker::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.At(x, y);
      const bool left = x < w / 2;
      p[0] = left ? 220 : 20;
      p[1] = 30;
      p[2] = left ? 20 : 220;
      p[3] = 255;
    }
  return img;
}

Color32 Dimmed(Color32 c, float shade) {
  auto f = [shade](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (1.f - shade))); };
  return {f(c.r), f(c.g), f(c.b), 255};
}

class MyPicturesScreensDrawTest : public GeneralUiDrawTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (!StartGeneralUi()) return;
    SetScreen(GetParam().first, GetParam().second);
    AddCamera(true, 5.f, Color::White());
    AddUiSystems();
    MakeCanvas(true);
    manager = W().CreateObject("UIManager")->AddComponent<Vantora::UIManager>();
    StartLocale("en");
  }
  std::string Suffix() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
  // A point of the element at shares of its width and height (clear of its centred label near the sides).
  Vec2 Inside(const std::string& path, float fx, float fy = 0.5f) {
    const Vec4 r = RectAt(path);
    return {r.x + r.z * fx, r.y + r.w * fy};
  }

  Vantora::UIManager* manager = nullptr;
};

TEST_P(MyPicturesScreensDrawTest, CropScreenShowsThePictureDimmedOutsideTheFrame) {
  auto* panel = Vantora::PictureCropPanel::Create(manager->SafeArea(), RedBlue(800, 400), 1);
  ASSERT_NE(panel, nullptr);
  panel->Init([](const baker::PhotoCrop&, int) {}, manager->BuiltPanelCloseCallback());
  manager->OpenBuilt(*panel);
  panel->ZoomBy(1.25f);
  panel->MoveBy({1000, 0});  // the frame over the blue half
  const Image img = Settle(1.f, "my_pictures_crop_" + Suffix() + ".png");
  const std::string base = "Canvas/SafeArea/PictureCropPanel/InnerPanel/";

  const Vec4 frame = RectAt(base + "Preview/Frame");
  const Vec4 picture = RectAt(base + "Preview/Picture");
  ASSERT_GT(frame.z, 40.f);
  EXPECT_NEAR(frame.z, frame.w, 1.f) << "a square frame";
  EXPECT_NEAR(frame.x + frame.z, picture.x + picture.z, 2.f) << "pushed to the picture's right edge";
  EXPECT_TRUE(Near(At(img, frame.x + frame.z / 2, frame.y + frame.w / 2), kBlue, 8)) << "inside: the picture as is";
  EXPECT_TRUE(Near(At(img, picture.x + 6, picture.y + picture.w / 2), Dimmed(kRed, 0.55f), 8)) << "outside: dimmed";
  EXPECT_TRUE(Near(At(img, frame.x + 2, frame.y + frame.w / 2), Color32{255, 255, 255, 255}, 8)) << "the frame line";
  EXPECT_TRUE(Near(At(img, Inside(base + "Difficulty1", 0.08f)), kAccent, 8)) << "the chosen difficulty";
  EXPECT_FALSE(Near(At(img, Inside(base + "Difficulty0", 0.08f)), kAccent, 40));
  EXPECT_TRUE(Near(At(img, Inside(base + "MakeButton", 0.04f)), kAccentButton, 8));
  // The whole panel on screen.
  const Vec4 inner = RectAt("Canvas/SafeArea/PictureCropPanel/InnerPanel");
  EXPECT_GE(inner.x, 0.f);
  EXPECT_GE(inner.y, 0.f);
  EXPECT_LE(inner.x + inner.z, GetParam().first + 0.5f);
  EXPECT_LE(inner.y + inner.w, GetParam().second + 0.5f);
  // Every control on the panel, none past its edge.
  for (const char* name :
       {"Preview", "ZoomInButton", "ZoomOutButton", "Difficulty0", "Difficulty2", "CancelButton", "MakeButton"}) {
    const Vec4 r = RectAt(base + name);
    EXPECT_GE(r.x, inner.x) << name;
    EXPECT_GE(r.y, inner.y) << name;
    EXPECT_LE(r.x + r.z, inner.x + inner.z) << name;
    EXPECT_LE(r.y + r.w, inner.y + inner.w) << name;
  }

  panel->Make();
  panel->SetProgress(0.5f);
  const Image baking = Settle(0.2f, "my_pictures_crop_baking_" + Suffix() + ".png");
  const Vec4 bar = RectAt(base + "ProgressBar");
  EXPECT_TRUE(Near(At(baking, bar.x + bar.z * 0.25f, bar.y + bar.w / 2), kAccent, 8)) << "filled to half";
  EXPECT_FALSE(Near(At(baking, bar.x + bar.z * 0.75f, bar.y + bar.w / 2), kAccent, 40));
}

TEST_P(MyPicturesScreensDrawTest, ConfirmBoxOffersNoAndAnAccentYes) {
  auto* box = Vantora::ConfirmPanel::Create(manager->SafeArea(), "SID_IMPORT_DELETE_CONFIRM", "SID_IMPORT_DELETE");
  ASSERT_NE(box, nullptr);
  box->Init([] {}, manager->BuiltPanelCloseCallback());
  manager->OpenBuilt(*box);
  const Image img = Settle(1.f, "my_pictures_confirm_" + Suffix() + ".png");
  const std::string base = "Canvas/SafeArea/ConfirmPanel/InnerPanel/";
  EXPECT_TRUE(Near(At(img, Inside(base + "YesButton", 0.06f)), kAccentButton, 8));
  EXPECT_FALSE(Near(At(img, Inside(base + "NoButton", 0.06f)), kAccentButton, 40));
  EXPECT_TRUE(Near(img.AtScreen(4, 4), Color32{154, 159, 173, 255}, 4)) << "the screen dimmed at 45 %";
  const Vec4 question = RectAt(base + "Question");
  int ink = 0;
  for (int y = static_cast<int>(question.y); y < question.y + question.w; ++y)
    for (int x = static_cast<int>(question.x); x < question.x + question.z; ++x) ink += img.AtScreen(x, y).r < 120;
  EXPECT_GT(ink, 200) << "the question is written";
}

INSTANTIATE_TEST_SUITE_P(Screens, MyPicturesScreensDrawTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1000, 600}), [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace engine::testing
