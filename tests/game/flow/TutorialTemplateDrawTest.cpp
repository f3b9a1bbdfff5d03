// The tutorial screen's template from the built "general_ui" bundle, drawn at 540x960 over the backdrop's blue:
// the hint in dark text under the puzzle, the white drag pointer and its outlined stroke, the accent next button with
// the white hand, and every hint and the title fitting their boxes in both languages. Frames are written next
// to the build for a look.
#include <algorithm>

#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/TutorialScreens.h"
#include "game/flow/TutorialStartScreen.h"
#include "game/locale/LocaleManager.h"
#include "tests/game/ui/GeneralUiDrawTest.h"

namespace engine::testing {
namespace {

const Color32 kAccent{0xFF, 0x8A, 0x3D, 255}, kAccentButton{0xE0, 0x6A, 0x1B, 255};
const Color32 kTextDark{0x2E, 0x3A, 0x59, 255};
const Color kBackdrop{0.498f, 0.702f, 0.961f, 1.f};

class TutorialTemplateDrawTest : public GeneralUiDrawTest {
 protected:
  void SetUp() override {
    if (!StartGeneralUi(Vantora::RegisterFlowComponents)) return;
    SetScreen(540, 960);
    AddCamera(true, 5.f, kBackdrop);
    AddUiSystems();
    GameObject* safe = MakeCanvas(true);
    auto t = bundle->LoadAsset<ObjectTemplate>("TutorialStartScreen");
    ASSERT_NE(t, nullptr);
    GameObject* copy = W().Instantiate(*t->Root(), &safe->GetTransform());
    screen = copy->GetComponent<Vantora::TutorialStartScreen>();
    ASSERT_NE(screen, nullptr);
    // Drawn as it stands, without puzzles: the screen's own first frame would make one.
    screen->SetEnabled(false);
    ASSERT_TRUE(screen->nextButton && screen->CanvasGroup && screen->TitleLabel && screen->HintLabel &&
                screen->HandAnimator && screen->PlumeAnimator);
  }
  // Rounded to whole frames, so a time made of a few parts lands on the frame it names.
  Image Settle(float seconds, const std::string& file) {
    return StepAndRead(static_cast<int>(seconds * 60 + 0.5f), file);
  }
  // Where an element's pivot is on the screen, in pixels from the bottom-left.
  static Vec2 PivotOnScreen(const Component* c) {
    auto* rect = c->GetGameObject().GetComponent<RectTransform>();
    const Vec4 r = rect->ScreenRect();
    return {r.x + rect->pivot.x * r.z, r.y + rect->pivot.y * r.w};
  }

  Vantora::TutorialStartScreen* screen = nullptr;
};

TEST_F(TutorialTemplateDrawTest, PlayingShowsTheHintUnderThePuzzleAndTheWhitePointer) {
  screen->TitleLabel->SetEnabled(false);
  screen->HintLabel->SetText("Drag left or right to turn the pieces until they form a picture");
  screen->HintLabel->SetAlpha(1.f);
  Vantora::PointerDragAnimation* plume = screen->PlumeAnimator.Get();
  plume->GetGameObject().SetActive(true);
  plume->SetEnabled(true);
  // Phase 0.4 of the 1.8 s stroke: the finger half way along.
  const Image img = Settle(0.72f, "tutorial_playing.png");

  const Vec4 hint = RectOf(*screen->HintLabel);
  EXPECT_NEAR(hint.y + hint.w, 480.f - 250.f, 1.f) << "the hint hangs from 500 units below the centre";
  EXPECT_GT(CountNear(img, hint, kTextDark, 24), 400) << "dark text in the hint's box";
  EXPECT_TRUE(Near(At(img, 270, 100), Color32{127, 179, 245, 255}, 3)) << "nothing drawn over the top";

  // The stroke, ahead of the finger and before the arrow head: nearly white along its middle, with a dark
  // edge a few pixels off it so it reads over light pieces too.
  const Vec2 origin = PivotOnScreen(plume);
  EXPECT_NEAR(origin.x, 270.f - 80.f, 1.f);
  EXPECT_NEAR(origin.y, 480.f + 190.f, 1.f);
  const Color32 track = At(img, origin.x + 130.f, origin.y);
  EXPECT_GE(std::min({track.r, track.g, track.b}), 225) << "at " << origin.x << "," << origin.y;
  int darkest = 3 * 255;
  for (float dy : {-5.f, -4.f, -3.f, 3.f, 4.f, 5.f}) {
    const Color32 edge = At(img, origin.x + 130.f, origin.y + dy);
    darkest = std::min(darkest, edge.r + edge.g + edge.b);
  }
  EXPECT_LT(darkest, 127 + 179 + 245 - 60) << "an edge darker than the backdrop";
  // The finger: white just below its tip, which has slid half the stroke.
  const Vec2 tip = PivotOnScreen(plume->Finger.Get());
  EXPECT_NEAR(tip.x - origin.x, 160.f * 0.5f, 2.f) << "half of 320 units at half scale";
  EXPECT_NEAR(tip.y, origin.y, 1.f);
  EXPECT_TRUE(Near(At(img, tip.x, tip.y - 12), Color32{255, 255, 255, 255}, 6));
}

// A landscape window is short: the hint is lifted so its whole box stays on screen, and its dark text carries
// a light rim so it reads even where pieces of the puzzle turn behind it.
TEST_F(TutorialTemplateDrawTest, OnALandscapeWindowTheHintStaysWholeOnScreenWithALightRim) {
  SetScreen(1000, 600);
  screen->TitleLabel->SetEnabled(false);
  screen->HintLabel->SetText("Drag left or right to turn the pieces until they form a picture");
  screen->HintLabel->SetAlpha(1.f);
  Settle(0.05f, "tutorial_landscape_layout.png");
  screen->OnLateUpdate();
  const Image img = Settle(0.05f, "tutorial_landscape.png");
  const Vec4 hint = RectOf(*screen->HintLabel);
  EXPECT_GE(hint.y, 0.f) << "the hint's box ends above the screen's bottom";
  EXPECT_GT(CountNear(img, hint, kTextDark, 24), 300) << "dark text in the hint's box";
  EXPECT_GT(CountNear(img, hint, Color32{255, 255, 255, 255}, 24), 300) << "a light rim around the letters";
}

TEST(TutorialHintPlace, UnderThePuzzleUnlessTheScreenIsTooShort) {
  struct Case {
    float screenHeight, hintHeight, y;
  };
  // 500 units under the centre; on a short screen the hint's bottom keeps 48 units above the screen's bottom.
  for (const Case& c : {Case{1920, 200, -500}, Case{2400, 200, -500}, Case{1496, 200, -500}, Case{1152, 200, -328},
                        Case{1152, 100, -428}})
    EXPECT_FLOAT_EQ(Vantora::TutorialStartScreen::HintYFor(c.screenHeight, c.hintHeight), c.y) << c.screenHeight;
}

TEST_F(TutorialTemplateDrawTest, SolvedShowsTheAccentNextButtonWithTheHand) {
  screen->TitleLabel->SetEnabled(false);
  screen->nextButton->GetGameObject().SetActive(true);
  screen->HandAnimator->SetEnabled(true);
  // The fade-in is over and the first tap is at rest again.
  const Image img = Settle(0.3f + 1.1f * 0.8f, "tutorial_next.png");
  const Vec4 button = RectOf(*screen->nextButton);
  EXPECT_NEAR(button.z, 280.f, 1.f) << "560 units wide";
  EXPECT_TRUE(Near(At(img, button.x + 20, button.y + button.w / 2), kAccentButton, 6));
  const Vec2 tip = PivotOnScreen(screen->HandAnimator.Get());
  EXPECT_TRUE(Near(At(img, tip.x, tip.y - 12), Color32{255, 255, 255, 255}, 6)) << "the white finger";
  EXPECT_GT(tip.x, button.x + button.z * 0.75f) << "beside the label, not over it";
  EXPECT_LT(tip.y, button.y + button.w / 2) << "on the lower half of the button";
}

// The title and every hint fit their boxes at a readable size, in both languages.
TEST_F(TutorialTemplateDrawTest, TitleAndHintsFitInEnglishAndRussian) {
  for (const char* lang : {"en", "ru"}) {
    SCOPED_TRACE(lang);
    Vantora::LocaleManager* locale = StartLocale(lang);
    ASSERT_EQ(locale->CurrentLanguage(), lang);
    Settle(0.05f, std::string("tutorial_title_") + lang + ".png");
    EXPECT_EQ(screen->TitleLabel->GetText().rfind("SID_", 0), std::string::npos);
    EXPECT_FALSE(screen->TitleLabel->LastLayout().overflowed);
    for (int s = Vantora::TutorialScreens::FIRST_SCREEN; s <= Vantora::TutorialScreens::LAST_SCREEN; ++s) {
      SCOPED_TRACE(s);
      const std::string key = Vantora::TutorialScreens::HintKey(s);
      screen->HintLabel->SetText(locale->Get(key));
      screen->HintLabel->SetAlpha(1.f);
      Settle(0.05f, std::string("tutorial_hint_") + lang + std::to_string(s) + ".png");
      EXPECT_NE(screen->HintLabel->GetText(), key) << "a text for it";
      EXPECT_FALSE(screen->HintLabel->LastLayout().overflowed);
      EXPECT_GE(screen->HintLabel->LastLayout().fontSize, 40.f);
    }
    Vantora::LocaleManager::Destroy(true);
  }
}

}  // namespace
}  // namespace engine::testing
