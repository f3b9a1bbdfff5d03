// The "PuzzleUI" template of the built "general_ui" bundle over a puzzle, drawn at both phone sizes: the back
// button and the turn invitation, the accent hint button, the slider, the result panel with and without the
// fast-solve mark, and a share through the panel's button (the picture made by a camera copied from the main
// one, the note with the path). The frames are written next to the build for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/ObjectTemplate.h"
#include "engine/math/Euler.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/platform/FakeShareService.h"
#include "game/platform/GameContext.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"
#include "game/ui/motion/TweeningExt.h"
#include "game/ui/puzzle_screen/PuzzleUI.h"
#include "game/ui/sharing/PictureCamera.h"
#include "game/ui/sharing/ShareConfirmation.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/puzzle/PuzzleWorld.h"
#include "tests/game/ui/GeneralUiDrawTest.h"

namespace engine::testing {
namespace {

const Color32 kAccent{0xFF, 0x8A, 0x3D, 255}, kAccentButton{0xE0, 0x6A, 0x1B, 255}, kGold{0xFF, 0xC8, 0x3D, 255},
    kNavy{0x2E, 0x3A, 0x59, 255};
const Color kBackdrop{0.953f, 0.906f, 1.f};
const std::string kRoot = "Canvas/SafeArea/PuzzleUI/";

struct ScreenSize {
  int w, h;
};

class PuzzleUIDrawTest : public GeneralUiDrawTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    if (!StartGeneralUi(Vantora::PuzzleCreation::RegisterComponents)) return;
    SetScreen(GetParam().w, GetParam().h);
    Vantora::GameContext::Services services;
    services.persistentDataPath = folder.Path();
    services.cacheFolder = folder.Path() / "cache";
    services.share = &share;
    W().AddSystem<Vantora::GameContext>(services);
    AddUiSystems();
    // The puzzle camera of the scene, some way back.
    Camera& camera = AddCamera(true, 1.2f, kBackdrop);
    camera.GetTransform().SetLocalPosition({0, 0, -5});

    // A red lower half and a blue upper half, solved.
    const std::vector<Vantora::PictureTriangle> picture = {
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.f, 0}, Color(1, 0, 0)},
        {{-0.5f, -0.5f, 0}, {0.5f, 0.f, 0}, {-0.5f, 0.f, 0}, Color(1, 0, 0)},
        {{-0.5f, 0.f, 0}, {0.5f, 0.f, 0}, {0.5f, 0.5f, 0}, Color(0, 0, 1)},
        {{-0.5f, 0.f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Color(0, 0, 1)}};
    puzzleTemplate =
        Vantora::ShardgramTemplateBuilder::Build("pic_Obj", picture, Vantora::test::DefaultConfiguration());
    GameObject* puzzle = W().Instantiate(*puzzleTemplate);
    game = W().CreateObject("Game")->AddComponent<Vantora::Game>();
    game->SetEnabled(false);
    game->CurrentShardgram = puzzle->GetComponent<Vantora::Shardgram>();

    GameObject* safe = MakeCanvas(true);
    auto overlay = bundle->LoadAsset<ObjectTemplate>("PuzzleUI");
    ASSERT_TRUE(overlay && overlay->Root());
    EXPECT_FALSE(overlay->Root()->ActiveSelf()) << "the overlay starts hidden";
    GameObject* copy = W().Instantiate(*overlay->Root(), &safe->GetTransform());
    screen = copy->GetComponent<Vantora::PuzzleUI>();
    ASSERT_NE(screen, nullptr);
    screen->Init();
    screen->Show();
  }
  std::string Name(const std::string& what) const {
    return "puzzle_ui_" + what + "_" + std::to_string(GetParam().w) + ".png";
  }
  Image Settle(float seconds, const std::string& what) { return GeneralUiDrawTest::Settle(seconds, Name(what)); }
  Vec4 Rect(const std::string& path) { return RectAt(kRoot + path); }
  // A pixel `in` reference units in from the left edge of an element, halfway up.
  Color32 LeftOf(const Image& img, const std::string& path, float in = 16) {
    const Vec4 r = Rect(path);
    const float s = static_cast<float>(GetParam().w) / 1080.f;
    return img.AtScreen(static_cast<int>(r.x + in * s), static_cast<int>(r.y + r.w / 2));
  }
  Color32 CentreOf(const Image& img, const std::string& path) {
    const Vec4 r = Rect(path);
    return img.AtScreen(static_cast<int>(r.x + r.z / 2), static_cast<int>(r.y + r.w / 2));
  }
  // Counts pixels of an element's rect near `want`.
  int CountNear(const Image& img, const std::string& path, const Color32& want, int tol = 8) {
    return GeneralUiDrawTest::CountNear(img, Rect(path), want, tol);
  }
  static bool White(const Color32& p) { return p.r > 240 && p.g > 240 && p.b > 240; }
  float Scale() const { return static_cast<float>(GetParam().w) / 1080.f; }

  vantora_test::TempFolder folder;
  Vantora::FakeShareService share;
  std::unique_ptr<GameObject> puzzleTemplate;
  Vantora::Game* game = nullptr;
  Vantora::PuzzleUI* screen = nullptr;
};

TEST_P(PuzzleUIDrawTest, OverlayShowsTheBackButtonAndTheTurnInvitationOnly) {
  const Image img = Settle(1.2f, "overlay");
  EXPECT_TRUE(White(LeftOf(img, "BackButton", 24))) << "the white round back button";
  EXPECT_TRUE(Near(CentreOf(img, "BackButton"), kNavy, 12)) << "its dark arrow";
  const Vec4 back = Rect("BackButton");
  EXPECT_NEAR(back.x, 24 * Scale(), 1.f) << "top-left";
  EXPECT_NEAR(back.y + back.w, GetParam().h - 24 * Scale(), 1.f);
  // The invitation keeps its own colours: white shapes with a dark outline.
  EXPECT_GT(CountNear(img, "Background/RotateHint", Color32{255, 255, 255, 255}, 6), 0);
  EXPECT_GT(CountNear(img, "Background/RotateHint", kNavy, 12), 0);
  EXPECT_EQ(CountNear(img, "Background/HintButton", kAccentButton), 0) << "no hint button before a video is ready";
  EXPECT_FALSE(W().FindByPath(kRoot + "Background/HintSlider")->ActiveSelf());
  EXPECT_EQ(CountNear(img, "ResultPanel/Card/ContinueButton", kAccentButton), 0) << "no result panel";
}

// A hint video that could not be shown: a white note over the hint button's corner says so in dark text, on
// screen whole, and fades away by itself.
TEST_P(PuzzleUIDrawTest, AFailedVideoIsSaidInAWhiteNoteThatGoesByItself) {
  Settle(0.3f, "no_video_before");
  screen->OnAdFailedToShow();
  const Image img = Settle(0.6f, "no_video");
  const Vec4 note = Rect("Background/NoVideoMessage");
  EXPECT_GE(note.x, 0.f);
  EXPECT_LE(note.x + note.z, static_cast<float>(GetParam().w)) << "whole on screen";
  EXPECT_NEAR(note.x + note.z, GetParam().w - 48 * Scale(), 1.f) << "at the right, over the hint button's place";
  const int area = static_cast<int>(note.z * note.w);
  EXPECT_GT(CountNear(img, "Background/NoVideoMessage", Color32{255, 255, 255, 255}, 10), area / 2) << "a white note";
  EXPECT_GT(CountNear(img, "Background/NoVideoMessage/Label", kNavy, 30), area / 60) << "dark text on it";
  const Image later = Settle(Vantora::PuzzleUI::NO_VIDEO_MESSAGE_SECONDS + 0.2f, "no_video_gone");
  EXPECT_LT(CountNear(later, "Background/NoVideoMessage", Color32{255, 255, 255, 255}, 10), area / 20) << "gone";
}

TEST_P(PuzzleUIDrawTest, HintButtonIsAnAccentButtonBottomRightAndTheSliderFollowsAHint) {
  // As the hint routine lets it in when a video is ready.
  screen->HintAdCanvasGroup->interactable = true;
  Vantora::TweeningExt::FadeIn(*screen->HintAdCanvasGroup, false);
  Image img = Settle(1.2f, "hint_button");
  EXPECT_TRUE(Near(LeftOf(img, "Background/HintButton", 12), kAccentButton, 8));
  const Vec4 button = Rect("Background/HintButton");
  EXPECT_NEAR(button.x + button.z, GetParam().w - 48 * Scale(), 1.f) << "bottom-right";
  EXPECT_LT(button.y, GetParam().h / 4.f);
  EXPECT_TRUE(White(CentreOf(img, "Background/HintButton/Badge"))) << "the video badge";

  screen->OnAdCancelled();
  // Turned away from the solution, so the progress is partial.
  game->CurrentShardgram->GetTransform().SetRotation(EulerToQuat({0.f, 40.f, 0.f}));
  screen->ShowHint(true);
  // The Hint glides the slider to the puzzle's progress; then it shows that value.
  img = Settle(0.7f, "slider");
  const float value = screen->HintSlider->NormalizedValue();
  ASSERT_GT(value, 0.1f);
  ASSERT_LT(value, 0.9f);
  const Vec4 slider = Rect("Background/HintSlider");
  const auto along = [&](float f) {
    return img.AtScreen(static_cast<int>(slider.x + slider.z * f), static_cast<int>(slider.y + slider.w / 2));
  };
  EXPECT_TRUE(Near(along(value * 0.5f), kAccent, 8)) << "the filled part";
  const Color32 empty = along((value + 1.f) * 0.5f);
  EXPECT_FALSE(Near(empty, kAccent, 40)) << "the track beyond the value";
  EXPECT_GT(std::min({empty.r, empty.g, empty.b}), 200) << "a light track";
}

TEST_P(PuzzleUIDrawTest, ResultPanelIsAWhiteCardWithContinueAndShareAndTheFastMarkOnlyWhenFast) {
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "not fast");
    screen->Show();
    screen->ShowHint(true);  // a hint was earned on the way
    Settle(1.1f, fast ? "before_result_fast" : "before_result");
    screen->HideUI();
    screen->ShowResult(fast);
    const Image img = Settle(1.2f, fast ? "result_fast" : "result");
    EXPECT_EQ(CountNear(img, "Background/HintSlider", kAccent, 40), 0) << "the slider goes with the controls";
    EXPECT_TRUE(White(LeftOf(img, "ResultPanel/Card/Body", 40))) << "white card";
    EXPECT_TRUE(Near(LeftOf(img, "ResultPanel/Card/ContinueButton", 20), kAccentButton, 10)) << "accent continue";
    const Color32 share = LeftOf(img, "ResultPanel/Card/ShareButton", 20);
    EXPECT_TRUE(Near(share, Color32{0xEE, 0xF1, 0xF8, 255}, 8)) << "the light share button";
    EXPECT_EQ(Near(LeftOf(img, "ResultPanel/Card/FastMark", 8), kGold, 10), fast) << "the golden mark";
    const Vec4 card = Rect("ResultPanel/Card");
    EXPECT_LT(card.y + card.w, GetParam().h / 3.f) << "rises from the bottom third";
    EXPECT_FALSE(W().FindByPath(kRoot + "BackButton")->ActiveSelf());
  }
}

TEST_P(PuzzleUIDrawTest, ShareButtonMakesThePictureTwiceAndShowsWhereItWent) {
  screen->HideUI();
  screen->ShowResult(false);
  Settle(1.2f, "before_share");
  const auto tap = [&] {
    screen->ResultPanel->shareButton->onClick.Raise();
    W().Step(1.f / 60);
    W().Step(1.f / 60);
  };
  tap();
  ASSERT_EQ(share.calls.size(), 1u);
  GameObject* made = W().FindByPath(Vantora::PictureCamera::OBJECT_NAME);
  ASSERT_NE(made, nullptr) << "a camera copied from the main one";
  EXPECT_FALSE(made->ActiveSelf()) << "off except while a picture is made";
  tap();
  ASSERT_EQ(share.calls.size(), 2u);
  const std::filesystem::path file = folder.Path() / "cache" / "shared img.png";
  EXPECT_EQ(share.calls[0].picture, file);
  EXPECT_EQ(share.calls[1].picture, file);
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, share.calls[1].bytes) << "the second picture replaced the first";
  EXPECT_EQ(W().FindObjectsOfType<Camera>(true).size(), 2u) << "the second share reuses the camera";

  // The picture frames the puzzle as the screen does across: blue above the middle, red below, and the
  // puzzle's unit square fills the 2.4 units the screen shows across times the screen's aspect.
  const Image picture = screen->ResultPanel->ScreenShootMaker->RenderPicture();
  ASSERT_EQ(picture.width, 512);
  EXPECT_TRUE(Near(picture.AtScreen(256, 256 + 60), Color32{0, 0, 255, 255}, 8));
  EXPECT_TRUE(Near(picture.AtScreen(256, 256 - 60), Color32{255, 0, 0, 255}, 8));
  // Half a unit from the centre is 0.5 / (1.2 * 9 / 16) of the half width: 190 of 256 pixels.
  EXPECT_TRUE(Near(picture.AtScreen(256 + 180, 256 + 30), Color32{0, 0, 255, 255}, 8)) << "inside the puzzle";
  EXPECT_FALSE(Near(picture.AtScreen(256 + 200, 256 + 30), Color32{0, 0, 255, 255}, 40)) << "past its edge";

  const Image img = Settle(0.4f, "share_note");
  EXPECT_TRUE(Near(LeftOf(img, "ResultPanel/ShareConfirmation/Body", 24), kNavy, 10)) << "the dark note";
  EXPECT_TRUE(White(LeftOf(img, "ResultPanel/ShareConfirmation/OpenFolder", 24))) << "its open-folder button";
  const auto* message = W().FindByPath(kRoot + "ResultPanel/ShareConfirmation/Message")->GetComponent<Text>();
  EXPECT_EQ(message->GetText(), "SID_SAVED_TO_FOLDER tmp") << "the folder it went to, not a file path";
  W().FindByPath(kRoot + "ResultPanel/ShareConfirmation/OpenFolder")->GetComponent<Button>()->onClick.Raise();
  EXPECT_EQ(share.foldersOpened, 1);
  Settle(Vantora::ShareConfirmation::VISIBLE_SECONDS + 0.4f, "share_note_gone");
  EXPECT_FALSE(W().FindByPath(kRoot + "ResultPanel/ShareConfirmation")->ActiveSelf()) << "the note goes by itself";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PuzzleUIDrawTest, ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace engine::testing
