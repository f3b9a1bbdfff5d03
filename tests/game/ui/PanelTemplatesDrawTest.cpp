// The panel templates of the built "general_ui" bundle, drawn: the dimmed background at 45 %, the white inner
// panel, the accent buttons, the difficulty stars, the switch colours. The frames are written next to the build
// for a look.
#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/GameLanguages.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "game/ui/UIManager.h"
#include "game/ui/my_pictures/PictureCropPanel.h"
#include "game/ui/panels/ChooseDifficultyPanel.h"
#include "game/ui/panels/ConfirmPanel.h"
#include "game/ui/panels/LanguageListPanel.h"
#include "game/ui/panels/SettingsPanel.h"
#include "tests/game/ui/GeneralUiDrawTest.h"

namespace engine::testing {
namespace {

const Color32 kAccent{0xFF, 0x8A, 0x3D, 255}, kAccentButton{0xE0, 0x6A, 0x1B, 255}, kGold{0xFF, 0xC8, 0x3D, 255},
    kSwitchOn{0x4C, 0xC3, 0x8A, 255};
// White seen through #1E2A4A at 45 %.
const Color32 kDimmedWhite{154, 159, 173, 255};

class PanelTemplatesDrawTest : public GeneralUiDrawTest {
 protected:
  void SetUp() override {
    // Without the bundle nothing else is built and the manager stays null.
    if (!StartGeneralUi()) return;
    // Half the 1080 reference width, so every laid-out size appears at half its value in screen
    // pixels.
    SetScreen(540, 960);
    // The white background is what the dimmed corner colour is computed from; another clear colour
    // would change the expected pixels.
    AddCamera(true, 5.f, Color::White());
    AddUiSystems();
    MakeCanvas(true);
    manager = W().CreateObject("UIManager")->AddComponent<Vantora::UIManager>();
    // The local copy lets the lambda own a share of the bundle, so templates can be loaded for as
    // long as the manager keeps the function.
    std::shared_ptr<AssetBundle> b = bundle;
    manager->SetPrefabSource([b](const std::string& name) { return b->LoadAsset<ObjectTemplate>(name); });
  }
  // A pixel a little in from the left edge of an element, halfway up (clear of centred labels).
  Vec2 LeftOf(const std::string& path, float in = 12) {
    // The rectangle holds x, y, width and height, so r.w / 2 is half the height.
    const Vec4 r = RectAt(path);
    return {r.x + in, r.y + r.w / 2};
  }
  Vec2 CentreOf(const std::string& path) {
    const Vec4 r = RectAt(path);
    return {r.x + r.z / 2, r.y + r.w / 2};
  }

  Vantora::UIManager* manager = nullptr;
};

TEST_F(PanelTemplatesDrawTest, TermsPanelDimsTheScreenWithAWhitePanelAndAnAccentButton) {
  ASSERT_TRUE(manager->ShowTermsPolicyPanel([] {}));
  const Image img = Settle(0.8f, "panel_terms.png");
  EXPECT_TRUE(Near(img.AtScreen(10, 10), kDimmedWhite, 4)) << "corner";
  EXPECT_TRUE(Near(img.AtScreen(10, 950), kDimmedWhite, 4)) << "corner";
  EXPECT_TRUE(Near(At(img, LeftOf("Canvas/TermsPanel/InnerPanel/AcceptButton", 16)), kAccentButton, 6));
  const Vec4 inner = W().FindByPath("Canvas/TermsPanel/InnerPanel")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(inner.z, 456.f, 1.f) << "912 wide at the 1080 reference";
  EXPECT_GE(At(img, {inner.x + 30, inner.y + inner.w - 30}).r, 245) << "white inner panel";
}

TEST_F(PanelTemplatesDrawTest, DifficultyStarsLightUpToThePreselectedOne) {
  manager->ShowChooseDifficultyPanel(0, [](int) {});
  const Image img = Settle(1.f, "panel_difficulty.png");
  const std::string base = "Canvas/SafeArea/ChooseDifficultyPanel/InnerPanel/";
  const std::string row = base + "DiffRow/";
  EXPECT_TRUE(Near(At(img, CentreOf(row + "Diff0/Star")), kGold, 6));
  EXPECT_TRUE(Near(At(img, CentreOf(row + "Diff1/Star")), kGold, 6));
  EXPECT_FALSE(W().FindByPath(row + "Diff2")->ActiveInHierarchy());
  // The two shown buttons sit centred in the box.
  const Vec2 a = CentreOf(row + "Diff0"), b = CentreOf(row + "Diff1");
  EXPECT_NEAR((a.x + b.x) / 2, 270.f, 1.f);
  // One control: the stars sit on one light track, unbroken between them, not in boxes of their own on the white.
  const Color32 track{0xF1, 0xF3, 0xFB, 255};
  const Vec4 r0 = RectAt(row + "Diff0"), r1 = RectAt(row + "Diff1");
  for (float x = a.x; x <= b.x; x += 4)
    for (float y : {r0.y + 10.f, r0.y + r0.w - 10.f}) EXPECT_TRUE(Near(At(img, x, y), track, 4)) << x << "," << y;
  EXPECT_TRUE(Near(At(img, (r0.x + r0.z + r1.x) / 2, a.y), track, 4)) << "between the stars";
  EXPECT_GE(At(img, r0.x - 40, a.y).r, 250) << "the white panel outside the track";
  EXPECT_TRUE(Near(At(img, LeftOf(base + "OkButton", 16)), kAccentButton, 6));
}

TEST_F(PanelTemplatesDrawTest, InfoAndLaidOutPanelsShowTheirButtons) {
  manager->ShowInfoPanel("No internet connection.");
  Image img = Settle(0.8f, "panel_info.png");
  EXPECT_TRUE(Near(At(img, LeftOf("Canvas/SafeArea/InfoPanel/InnerPanel/CloseButton", 16)), kAccentButton, 6));
  manager->CloseTopPanel();
  Settle(0.7f, "panel_closed.png");
  ASSERT_EQ(W().FindByPath("Canvas/SafeArea/InfoPanel"), nullptr);

  // The download and wait-for-ad boxes are only laid out: their root carries the plain panel.
  for (const char* name : {"DownloadBundlesPanel", "WaitForAdsPanel"}) {
    auto t = bundle->LoadAsset<ObjectTemplate>(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_NE(t->Root()->GetComponent<Vantora::BasePanel>(), nullptr) << name;
  }
  GameObject* download = W().Instantiate(*bundle->LoadAsset<ObjectTemplate>("DownloadBundlesPanel")->Root(),
                                         &W().FindByPath("Canvas/SafeArea")->GetTransform());
  img = Settle(0.2f, "panel_download.png");
  EXPECT_TRUE(Near(At(img, LeftOf("Canvas/SafeArea/DownloadBundlesPanel/InnerPanel/YesButton", 16)), kAccentButton, 6));
  W().DestroyImmediate(download);
  W().Instantiate(*bundle->LoadAsset<ObjectTemplate>("WaitForAdsPanel")->Root(),
                  &W().FindByPath("Canvas/SafeArea")->GetTransform());
  img = Settle(0.2f, "panel_wait_for_ads.png");
  EXPECT_TRUE(Near(img.AtScreen(10, 10), kDimmedWhite, 4));
}

TEST_F(PanelTemplatesDrawTest, SettingsSwitchesShowTheirOnColour) {
  manager->OpenSettingsPanel();
  const Image img = Settle(0.5f, "panel_settings.png");
  const std::string row = "Canvas/SafeArea/SettingsPanel/Panel/Row0/SoundButton/On/Fill";
  EXPECT_TRUE(Near(At(img, LeftOf(row, 14)), kSwitchOn, 6));
  // One outline: the fill reaches the switch's own edge, with no white ring between fill and outline.
  for (float in : {4.f, 8.f, 12.f})
    EXPECT_TRUE(Near(At(img, LeftOf("Canvas/SafeArea/SettingsPanel/Panel/Row0/SoundButton", in)), kSwitchOn, 10)) << in;
  // The back button is a white round button, as on every other page, and the card leaves no empty half under it.
  EXPECT_GE(At(img, LeftOf("Canvas/SafeArea/SettingsPanel/CloseButton", 12)).r, 245);
  const Vec4 card = RectAt("Canvas/SafeArea/SettingsPanel/Panel");
  const Vec4 title = RectAt("Canvas/SafeArea/SettingsPanel/Title");
  EXPECT_NEAR(card.y, title.y - (card.y + card.w), 4.f) << "centred between the title and the bottom";
  EXPECT_TRUE(Near(At(img, LeftOf("Canvas/SafeArea/SettingsPanel/Panel/Row3/LanguageButton", 30)), kAccentButton, 6));
  // The page hides what lies behind it under the backdrop's sky-to-lilac fall, not one flat colour: sky blue at
  // the top, lilac at the bottom, and every step down a little redder.
  const Color32 top = At(img, 4, card.y + card.w + 8), bottom = At(img, 4, card.y / 2);
  EXPECT_GT(top.b, top.r + 40) << "sky blue above the card";
  EXPECT_GT(bottom.r, top.r + 40) << "lilac below";
  EXPECT_GT(bottom.r, 200);
  int last = -1;
  for (float y = card.y / 2; y <= card.y + card.w + 8; y += 40) {
    const int r = At(img, 4, y).r;
    if (last >= 0) {
      EXPECT_LE(r, last) << y;
    }
    last = r;
  }
  // Nothing of the screen behind it shows through: the test camera clears to white.
  EXPECT_LT(At(img, 4, img.height - 4).r, 200);
}

// Every label of every panel, in every language, fits its box at its size (or at a best-fit size).
TEST_F(PanelTemplatesDrawTest, EveryLabelFitsInEveryLanguage) {
  // The interface's fallbacks, as UIManager sets them: Chinese, Japanese and Korean come from the CJK face.
  FontLibrary& fonts = UISystem::Of(W()).Fonts();
  auto emoji = AssetBundle::LoadFromFile(std::string(VANTORA_BINARY_DIR) + "/app/PackagedAssets/font_emoji");
  ASSERT_NE(emoji, nullptr) << "the emoji face has a bundle of its own";
  fonts.AddFallback(emoji->LoadAsset<FontAsset>("font_emoji"));
  auto cjk = bundle->LoadAsset<FontAsset>("font_cjk");
  ASSERT_NE(cjk, nullptr) << "general_ui carries the CJK face";
  fonts.AddFallback(cjk);
  for (const Vantora::GameLanguage& language : Vantora::GameLanguages::All()) {
    const std::string lang = language.code;
    SCOPED_TRACE(lang);
    Vantora::LocaleManager* locale = StartLocale(lang);
    ASSERT_EQ(locale->CurrentLanguage(), lang);

    GameObject* safe = W().FindByPath("Canvas/SafeArea");
    std::vector<GameObject*> made;
    for (const char* name : {"TermsPanel", "InfoPanel", "ChooseDifficultyPanel", "SettingsPanel", "WaitForAdsPanel",
                             "DownloadBundlesPanel", "GalleryScreen", "NestedPack"}) {
      auto t = bundle->LoadAsset<ObjectTemplate>(name);
      ASSERT_NE(t, nullptr) << name;
      made.push_back(W().Instantiate(*t->Root(), &safe->GetTransform()));
    }
    Vantora::LanguageListPanel* list = Vantora::LanguageListPanel::Create(safe);
    ASSERT_NE(list, nullptr);
    made.push_back(&list->GetGameObject());
    made.push_back(
        &Vantora::ConfirmPanel::Create(safe, "SID_IMPORT_DELETE_CONFIRM", "SID_IMPORT_DELETE")->GetGameObject());
    made.push_back(&Vantora::PictureCropPanel::Create(safe, baker::Image(64, 48), 1)->GetGameObject());
    Settle(0.1f, std::string("panels_all_") + lang + ".png");
    int localised = 0;
    for (GameObject* panel : made) {
      for (Text* text : panel->GetComponentsInChildren<Text>(true)) {
        const std::string& name = text->GetGameObject().Name();
        if (text->GetGameObject().GetComponent<Vantora::LocaleText>()) {
          ++localised;
          EXPECT_EQ(text->GetText().rfind("SID_", 0), std::string::npos)
              << panel->Name() << "/" << name << " has no text for " << text->GetText();
        }
        if (!text->GetGameObject().ActiveInHierarchy() || text->GetText().empty()) continue;
        EXPECT_FALSE(text->LastLayout().overflowed) << panel->Name() << "/" << name << ": " << text->GetText();
        EXPECT_GE(text->LastLayout().fontSize, 30.f) << panel->Name() << "/" << name;
      }
      W().DestroyImmediate(panel);
    }
    EXPECT_GT(localised, 20);
    Vantora::LocaleManager::Destroy(true);
  }
}

}  // namespace
}  // namespace engine::testing
