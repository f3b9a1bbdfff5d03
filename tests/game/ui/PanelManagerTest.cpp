// The panel manager: pop-ups and their exit, the full panel under the cover, the back key in every state,
// the gallery kept hidden during the tutorial, and the safe area's anchors.
#include <algorithm>

#include "game/core/Game.h"
#include "game/ui/AndroidBackButtonHandler.h"
#include "game/ui/panels/IDownloadPanel.h"
#include "game/ui/panels/IWaitForAdPanel.h"
#include "game/ui/screen_fit/SafeAreaSimulation.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

engine::GameObject* Find(engine::World& w, const std::string& path) { return w.FindByPath(path); }

TEST_F(PanelWorld, PopUpGoesUnderTheSafeAreaAndIsDestroyedAfterItsExitFade) {
  ui->ShowInfoPanel("Hello");
  ASSERT_EQ(OpenPanels(), 1u);
  engine::GameObject* panel = Find(world, "Canvas/SafeArea/InfoPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetComponent<InfoPanel>()->InfoLabel->GetText(), "Hello");
  EXPECT_TRUE(ui->IsSomePanelOpened());
  // The background starts clear and comes back to the template's 45 % within 0.3 s.
  auto* bcgr = panel->GetComponent<InfoPanel>()->BcgrImage.Get();
  EXPECT_LT(bcgr->Alpha(), 0.45f);
  // Slightly more than the 0.3 s fade, so the last frame lands past its end.
  StepSeconds(0.31f);
  EXPECT_NEAR(bcgr->Alpha(), 0.45f, 1e-4f);

  ui->CloseTopPanel();
  // Just short of the 0.6 s exit. The further 0.1 s below brings the total to 0.65 s. Until then
  // the closing panel still counts as open.
  StepSeconds(0.55f);
  EXPECT_NE(Find(world, "Canvas/SafeArea/InfoPanel"), nullptr) << "the exit lasts 0.6 s";
  EXPECT_EQ(OpenPanels(), 1u);
  StepSeconds(0.1f);
  EXPECT_EQ(Find(world, "Canvas/SafeArea/InfoPanel"), nullptr);
  EXPECT_FALSE(ui->IsSomePanelOpened());
}

TEST_F(PanelWorld, PopUpPunchesInAndShrinksOutWithAnInBackPull) {
  ui->ShowInfoPanel("Hello");
  // The reference stays usable through the whole test because the shrink is checked at 0.4 s,
  // before the panel is destroyed at 0.6 s.
  engine::Transform& inner = Find(world, "Canvas/SafeArea/InfoPanel/InnerPanel")->GetTransform();
  float peak = 0;
  // The frames stop just short of the punch's end, so the loop sees its peak. Scale must pass 1.1
  // but not 1.2, which is the resting 1 plus the punch of 0.2.
  for (int i = 0; i < 29; ++i) {
    Step();
    peak = std::max(peak, inner.LocalScale().x);
    EXPECT_EQ(inner.LocalScale().z, 1.f) << "no punch in depth";
  }
  EXPECT_GT(peak, 1.1f) << "a punch of +0.2";
  EXPECT_LE(peak, 1.2f + 1e-4f);
  StepSeconds(0.02f);  // 0.5 s
  EXPECT_NEAR(inner.LocalScale().x, 1.f, 1e-4f);

  ui->CloseTopPanel();
  Step(3);
  EXPECT_GT(inner.LocalScale().x, 1.f) << "in-back first pulls away from the target";
  // The three frames already stepped are taken off, so the check falls at 0.4 s after the close.
  StepSeconds(0.4f - 3 * kDt);
  EXPECT_NEAR(inner.LocalScale().x, 0.f, 1e-4f);
  EXPECT_EQ(inner.LocalScale().z, 1.f);
}

// A missing template must be harmless for each way of opening. Callers that get an answer see
// false or null, and no half-opened panel is left in the list.
TEST_F(PanelWorld, MissingTemplateOpensNothing) {
  templates.erase("InfoPanel");
  ui->ShowInfoPanel("x");
  ui->ShowChooseDifficultyPanel(0, [](int) {});
  EXPECT_FALSE(ui->ShowTermsPolicyPanel([] {}));
  EXPECT_EQ(ui->ShowNoAdsPanel([] {}), nullptr);
  EXPECT_FALSE(ui->IsSomePanelOpened());
  ui->CloseTopPanel();  // nothing open: nothing happens
}

// Stand-ins for the download and wait-for-ad panels of later modules, closing at once.
class DownloadStandIn : public BasePanel, public IDownloadPanel {
 public:
  std::string pack;
  CloseCallback close;
  void Init(const std::string& packUID, CloseCallback OnCloseCallback) override {
    IsPopUp = true;
    pack = packUID;
    close = std::move(OnCloseCallback);
  }
  // Hands itself straight to the manager's callback with no exit animation, so the panel is gone
  // by the time CloseTopPanel returns.
  void Close() override { close(this); }
  REFLECT_DERIVED(DownloadStandIn, BasePanel)
};

class WaitStandIn : public BasePanel, public IWaitForAdPanel {
 public:
  // Kept apart from `close`: this one is for the player's stop, the other for the panel going
  // away. The test counts calls to it to prove that closing does not raise it.
  engine::Action onStop;
  CloseCallback close;
  // The first parameter has the same name as the callback type and hides it from there on, so the
  // second parameter's type must be written as BasePanel::CloseCallback.
  void Init(engine::Action CloseCallback, BasePanel::CloseCallback OnCloseCallback) override {
    IsPopUp = true;
    onStop = std::move(CloseCallback);
    close = std::move(OnCloseCallback);
  }
  void Close() override { close(this); }
  REFLECT_DERIVED(WaitStandIn, BasePanel)
};

// Builds the smallest template that can be opened: a bare root carrying the panel component P. The
// root is owned by the unique_ptr until it is moved into the template.
template <class P>
std::shared_ptr<engine::ObjectTemplate> PlainTemplate(const std::string& name) {
  std::unique_ptr<engine::GameObject> root(Node(nullptr, name));
  root->AddComponent<P>();
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

TEST_F(PanelWorld, LaterModulesPanelsOpenThroughTheirInterfaces) {
  templates["DownloadBundlesPanel"] = PlainTemplate<DownloadStandIn>("DownloadBundlesPanel");
  templates["WaitForAdsPanel"] = PlainTemplate<WaitStandIn>("WaitForAdsPanel");
  ui->ShowDownloadPopupPanel("pack_sea");
  engine::GameObject* download = Find(world, "Canvas/SafeArea/DownloadBundlesPanel");
  ASSERT_NE(download, nullptr);
  EXPECT_EQ(download->GetComponent<DownloadStandIn>()->pack, "pack_sea");
  int stopped = 0;
  IWaitForAdPanel* wait = ui->ShowNoAdsPanel([&] { ++stopped; });
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(OpenPanels(), 2u);
  ui->CloseTopPanel();
  EXPECT_EQ(Find(world, "Canvas/SafeArea/WaitForAdsPanel"), nullptr) << "a closed pop-up is destroyed at once";
  ui->CloseTopPanel();
  EXPECT_FALSE(ui->IsSomePanelOpened());
  EXPECT_EQ(stopped, 0) << "closing is not the player's stop";

  // A template whose root has a panel of the wrong kind opens nothing and leaves no copy.
  templates["WaitForAdsPanel"] = PlainTemplate<DownloadStandIn>("WaitForAdsPanel");
  EXPECT_EQ(ui->ShowNoAdsPanel([] {}), nullptr);
  Step();
  EXPECT_EQ(Find(world, "Canvas/SafeArea/WaitForAdsPanel"), nullptr);
}

TEST_F(PanelWorld, ResetFindsTheNextScenesCanvasAfresh) {
  EXPECT_EQ(ui->MainCanvas(), canvas);
  EXPECT_EQ(ui->SafeArea(), &safeArea->GetGameObject());
  engine::GameObject* other = world.CreateObject("Canvas2");
  other->AddComponent<engine::RectTransform>();
  auto* second = other->AddComponent<engine::Canvas>();
  engine::GameObject* safe = world.CreateObject("SafeArea", &other->GetTransform());
  safe->AddComponent<engine::RectTransform>();
  safe->AddComponent<UISafeArea>();
  // The old canvas gives up the tag before the new one gets it, so a search by tag has one answer.
  // The manager still returns the old canvas, because it keeps what it found until it is reset.
  canvas->GetGameObject().SetTag("Untagged");
  other->SetTag(UIManager::MAIN_CANVAS_TAG);
  EXPECT_EQ(ui->MainCanvas(), canvas) << "kept until reset";
  ui->ResetCanvasAndSafeArea();
  EXPECT_EQ(ui->MainCanvas(), second);
  EXPECT_EQ(ui->SafeArea(), safe);
}

// Opening and closing each take two halves of about 0.5 s. The screen is covered first, the page
// and the gallery are swapped while nothing can be seen, and then it is uncovered. The steps of
// 0.5 s and 0.55 s check the state after each half.
TEST_F(PanelWorld, SettingsOpensUnderTheCoverAndClosingBringsTheGalleryBack) {
  ui->OpenSettingsPanel();
  Step();
  engine::GameObject* page = Find(world, "Canvas/SafeArea/SettingsPanel");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->ActiveSelf()) << "hidden until the screen is covered";
  EXPECT_TRUE(loader->GetGameObject().ActiveSelf());
  StepSeconds(0.5f);
  EXPECT_EQ(menu->hides, 1);
  EXPECT_TRUE(page->ActiveSelf());
  StepSeconds(0.55f);
  EXPECT_FALSE(loader->GetGameObject().ActiveSelf()) << "uncovered again";
  EXPECT_EQ(coverImage->Alpha(), 0.f);

  page->GetComponent<SettingsPanel>()->Close();
  // At the end of this half the page is already destroyed and the gallery shown, while the cover
  // has yet to clear.
  StepSeconds(0.55f);
  EXPECT_EQ(Find(world, "Canvas/SafeArea/SettingsPanel"), nullptr);
  EXPECT_EQ(menu->shows, 1);
  StepSeconds(0.55f);
  EXPECT_FALSE(loader->GetGameObject().ActiveSelf());
  EXPECT_FALSE(ui->IsSomePanelOpened());
}

TEST_F(PanelWorld, TutorialKeepsTheGalleryHiddenAfterAFullPanel) {
  struct Case {
    bool tutorial;
    int shows;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    // Both rounds use the same menu, so its count starts again for each.
    menu->shows = 0;
    // Captures the case by value, because the manager keeps the function after this pass of the
    // loop has ended.
    ui->TutorialInProgress = [c] { return c.tutorial; };
    ui->OpenSettingsPanel();
    // Long enough for both halves of the cover, about 1 s, so the close below does not meet a page
    // that is still opening.
    StepSeconds(1.2f);
    ASSERT_TRUE(ui->IsSomePanelOpened());
    ui->CloseTopPanel();
    StepSeconds(1.2f);
    EXPECT_FALSE(ui->IsSomePanelOpened());
    EXPECT_EQ(menu->shows, c.shows) << "tutorial " << c.tutorial;
  }
}

class BackKeyTest : public PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();  // before Game, as at start-up
    game = world.CreateObject("Game")->AddComponent<Game>();
    handler = world.CreateObject("BackButton")->AddComponent<AndroidBackButtonHandler>();
    Step(3);
    // Set after the start-up frames, so each test begins in the menu whatever those frames did to
    // the state.
    game->CurrentState = GameState::MENU;
  }
  Game* game = nullptr;
  AndroidBackButtonHandler* handler = nullptr;
};

TEST_F(BackKeyTest, TwicePressedWithinTheExitClosesOncePopUpOverSettingsFirst) {
  ui->OpenSettingsPanel();
  StepSeconds(1.2f);
  ui->ShowInfoPanel("over the settings");
  Step();
  ASSERT_EQ(OpenPanels(), 2u);

  PressBack();
  EXPECT_TRUE(ui->Panels.back()->Closing());
  // The two waits add up to 0.65 s from the first press, just past the 0.6 s exit. If the second
  // press restarted the fade, the pop-up would still be open at the check below.
  StepSeconds(0.3f);
  PressBack();  // reaches the same closing pop-up and is ignored
  EXPECT_EQ(OpenPanels(), 2u);
  EXPECT_FALSE(loader->GetGameObject().ActiveSelf()) << "the settings page is not being closed";
  StepSeconds(0.35f);
  EXPECT_EQ(OpenPanels(), 1u) << "the pop-up is gone once its fade ended";
  EXPECT_NE(Find(world, "Canvas/SafeArea/SettingsPanel"), nullptr);

  // With the pop-up gone, the same key now reaches the settings page underneath.
  PressBack();
  EXPECT_TRUE(loader->GetGameObject().ActiveSelf()) << "closing the page covers the screen";
  StepSeconds(1.2f);
  EXPECT_EQ(Find(world, "Canvas/SafeArea/SettingsPanel"), nullptr);
  EXPECT_FALSE(ui->IsSomePanelOpened());
}

// The key leaves the puzzle in PUZZLE and returns to the gallery in RESULT. In LOADING and MENU it
// does neither. The counters are cleared for each row, so no press is counted twice.
TEST_F(BackKeyTest, WithNoPanelTheStateDecides) {
  struct Case {
    GameState state;
    int backs, returns;
  };
  const Case cases[] = {
      {GameState::LOADING, 0, 0}, {GameState::MENU, 0, 0}, {GameState::PUZZLE, 1, 0}, {GameState::RESULT, 0, 1}};
  for (const Case& c : cases) {
    puzzleScreen->backs = puzzleScreen->returns = 0;
    game->CurrentState = c.state;
    PressBack();
    EXPECT_EQ(puzzleScreen->backs, c.backs) << static_cast<int>(c.state);
    EXPECT_EQ(puzzleScreen->returns, c.returns) << static_cast<int>(c.state);
  }
}

// The tutorial leads on with its next button: the back key neither leaves its solved puzzle nor the one played.
TEST_F(BackKeyTest, DuringTheTutorialOnlyPanelsClose) {
  bool tutorial = true;
  // Captured by reference, so setting the variable to false further down ends the tutorial for the
  // manager too.
  ui->TutorialInProgress = [&tutorial] { return tutorial; };
  // RESULT comes last on purpose for the end of the test: the state stays there, and the final
  // press needs it to lead back to the gallery.
  for (GameState state : {GameState::LOADING, GameState::PUZZLE, GameState::RESULT}) {
    game->CurrentState = state;
    PressBack();
    EXPECT_EQ(puzzleScreen->backs + puzzleScreen->returns, 0) << static_cast<int>(state);
  }
  ui->ShowInfoPanel("during the tutorial");
  Step();
  PressBack();
  EXPECT_TRUE(ui->Panels.back()->Closing()) << "a pop-up still closes";
  tutorial = false;
  // Lets the pop-up finish its 0.6 s exit. Otherwise the next press would reach the closing panel
  // and not the game's state.
  StepSeconds(0.7f);
  PressBack();
  EXPECT_EQ(puzzleScreen->returns, 1) << "after the tutorial the result leads to the gallery again";
}

TEST_F(BackKeyTest, StaysWhereThereIsABackKeyAndLeavesWhereThereIsNone) {
  struct Case {
    const char* platform;
    bool stays;
  };
  for (const Case c : {Case{"Android", true}, Case{"Desktop", true}, Case{"iOS", false}}) {
    // The platform is set before the handler is added, as the handler decides by it whether to
    // stay. On iOS its whole object is gone after one frame.
    application.platform = c.platform;
    engine::GameObject* o = world.CreateObject(std::string("Back_") + c.platform);
    o->AddComponent<AndroidBackButtonHandler>();
    Step();
    EXPECT_EQ(world.FindByPath(std::string("Back_") + c.platform) != nullptr, c.stays) << c.platform;
  }
}

// `safe` holds x, y, width and height in pixels, with y counted from the bottom. `min` and `max`
// are the expected anchors as shares of the screen.
struct AnchorCase {
  const char* what;
  engine::Vec4 safe;
  bool conformX, conformY;
  engine::Vec2 min, max;
};

// With a notch and a home bar the safe part starts at 48 and ends at 48 + 1752 = 1800 of 1920,
// which gives 0.025 and 0.9375. An axis that is not conformed spans 0 to 1 whatever the safe part
// is.
TEST(UISafeAreaRule, AnchorsCoverExactlyTheSafePart) {
  const engine::Vec2 screen{1080, 1920};
  const AnchorCase cases[] = {
      {"plain screen", {0, 0, 1080, 1920}, true, true, {0, 0}, {1, 1}},
      {"notch on top", {0, 0, 1080, 1800}, true, true, {0, 0}, {1, 0.9375f}},
      {"notch and home bar", {0, 48, 1080, 1752}, true, true, {0, 0.025f}, {1, 0.9375f}},
      {"notch ignored vertically", {0, 0, 1080, 1800}, true, false, {0, 0}, {1, 1}},
      {"side cut-out", {60, 0, 960, 1920}, true, true, {60.f / 1080, 0}, {1020.f / 1080, 1}},
      {"side cut-out ignored", {60, 0, 960, 1920}, false, true, {0, 0}, {1, 1}},
  };
  for (const AnchorCase& c : cases) {
    const auto [min, max] = UISafeArea::AnchorsFor(c.safe, screen, c.conformX, c.conformY);
    EXPECT_NEAR(min.x, c.min.x, 1e-5f) << c.what;
    EXPECT_NEAR(min.y, c.min.y, 1e-5f) << c.what;
    EXPECT_NEAR(max.x, c.max.x, 1e-5f) << c.what;
    EXPECT_NEAR(max.y, c.max.y, 1e-5f) << c.what;
  }
}

TEST_F(PanelWorld, SafeAreaFollowsAChangeInTheNextFrame) {
  auto* rect = safeArea->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchorMin, engine::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
  EXPECT_EQ(safeArea->LastSafeArea, engine::Vec4(0, 0, 1080, 1920));

  display->screen.safeArea = {0, 0, 1080, 1800};  // turned to show a notch
  Step();
  EXPECT_NEAR(rect->anchorMax.y, 0.9375f, 1e-5f);
  EXPECT_EQ(safeArea->LastSafeArea, engine::Vec4(0, 0, 1080, 1800));

  // The smaller safe area is set together with the switch, so the full anchors can't be left over
  // from a frame without a change.
  safeArea->ConformY = false;
  display->screen.safeArea = {0, 0, 1080, 1700};
  Step();
  EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1)) << "ConformY off ignores the notch";

  // The desktop's simulated notch shrinks what the platform reports.
  safeArea->ConformY = true;
  // An empty rectangle from the platform counts as the whole screen here: with a simulated inset
  // of 120 at the top, the anchor ends at 1800 of 1920 and not at zero.
  display->screen.safeArea = {0, 0, 0, 0};
  world.AddSystem<SafeAreaSimulation>().insets = {0, 0, 0, 120};
  Step();
  EXPECT_NEAR(rect->anchorMax.y, 1800.f / 1920.f, 1e-5f);
}

// One number is the top inset alone, and four are left, bottom, right and top in that order. Each
// must lie between 0 and 4096, both included. Any other count, an empty field or text that is no
// finite number is refused.
TEST(SafeAreaSimulationParse, TopAloneOrFourSides) {
  struct Case {
    const char* text;
    bool ok;
    SafeAreaInsets want;
  };
  const Case cases[] = {
      {"120", true, {0, 0, 0, 120}},
      {"10,20,30,40", true, {10, 20, 30, 40}},
      {"0", true, {0, 0, 0, 0}},
      {"4096", true, {0, 0, 0, 4096}},
      {"4097", false, {}},
      {"-1", false, {}},
      {"1,2,3", false, {}},
      {"1,2,3,4,5", false, {}},
      {"", false, {}},
      {"top", false, {}},
      {"1,,3,4", false, {}},
      {"nan", false, {}},
  };
  for (const Case& c : cases) {
    // Starts from 7, a value no row expects, so a write shows. After a refusal the top must still
    // be 7, and the remaining comparisons are skipped.
    SafeAreaInsets got{7, 7, 7, 7};
    EXPECT_EQ(SafeAreaSimulation::Parse(c.text, got), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(got.top, 7.f) << c.text << ": unchanged on failure";
      continue;
    }
    EXPECT_EQ(got.left, c.want.left) << c.text;
    EXPECT_EQ(got.bottom, c.want.bottom) << c.text;
    EXPECT_EQ(got.right, c.want.right) << c.text;
    EXPECT_EQ(got.top, c.want.top) << c.text;
  }
}

}  // namespace
}  // namespace vantora_ui_test
