// The in-puzzle screen against the real ad flow (a fake ad service), a real puzzle and the interface manager:
// when the hint button may show, what a watched or abandoned video gives, leaving the puzzle, the result
// panel's continue, and the puzzle's call that shows the screen.
#include "game/ui/puzzle_screen/PuzzleUI.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Slider.h"
#include "game/ads/Ads.h"
#include "game/core/Game.h"
#include "game/platform/FakeAdProvider.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/PuzzleFeedback.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"
#include "game/ui/IMainSceneController.h"
#include "game/ui/motion/AttentionPulse.h"
#include "game/ui/motion/NeedClickButton.h"
#include "game/ui/panels/ResultPanel.h"
#include "tests/game/puzzle/PuzzleWorld.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

// Stands in for the scene controller the screen reports to. LoadPuzzle and PlayNewSolvedVFX do
// nothing, so trips to the menu are the one effect a test can read from it.
class FakeMainScene : public engine::Component, public IMainSceneController {
 public:
  // A count rather than a flag, so that leaving twice shows up as 2. A test that leaves in several
  // ways sets it back to zero before each.
  int menus = 0;
  void GoToMenu() override { ++menus; }
  void LoadPuzzle(const ShardgramTypeDefs::Puzzles::PuzzleData&, PuzzleButtonView*) override {}
  void PlayNewSolvedVFX(engine::Transform&) override {}
  REFLECT(FakeMainScene)
};

// The CanvasGroup is added before the node is returned, so BuildOverlay can fetch it with
// GetComponent at once and store the pointer in a field of the screen.
engine::GameObject* GroupNode(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* o = Node(parent, name);
  o->AddComponent<engine::CanvasGroup>();
  return o;
}

// The overlay as its template lays it out: the background group holding the turn invitation, the hint
// button (with its own group) and the slider carrying the Hint; the back button with its group; the result
// panel.
PuzzleUI* BuildOverlay(engine::World& world, engine::GameObject* safeArea) {
  engine::GameObject* root = world.CreateObject("PuzzleUI", &safeArea->GetTransform());
  root->AddComponent<engine::RectTransform>();
  auto* ui = root->AddComponent<PuzzleUI>();
  engine::GameObject* bg = GroupNode(root, "Background");
  ui->BackgroundCanvasGroup = bg->GetComponent<engine::CanvasGroup>();
  ui->RotateHint = Node(bg, "RotateHint", true)->GetComponent<engine::UIImage>();
  engine::GameObject* hint = GroupNode(bg, "HintButton");
  ui->HintAdButton = hint->AddComponent<engine::Button>();
  ui->HintAdCanvasGroup = hint->GetComponent<engine::CanvasGroup>();
  ui->NoVideoMessage = GroupNode(bg, "NoVideoMessage")->GetComponent<engine::CanvasGroup>();
  // Starts transparent, so a later alpha above zero can only come from the screen showing the
  // message.
  ui->NoVideoMessage->SetAlpha(0.f);
  engine::GameObject* slider = Node(bg, "HintSlider");
  ui->HintSlider = slider->AddComponent<engine::Slider>();
  slider->AddComponent<Hint>();
  // Starts switched off. SliderShown reads this flag, so a test sees it as true only after
  // something has turned the slider on.
  slider->SetActive(false);
  engine::GameObject* back = GroupNode(root, "BackButton");
  ui->BackButton = back->AddComponent<engine::Button>();

  engine::GameObject* result = GroupNode(root, "ResultPanel");
  auto* panel = result->AddComponent<ResultPanel>();
  panel->canvasGroup = result->GetComponent<engine::CanvasGroup>();
  engine::GameObject* next = Node(result, "ContinueButton");
  panel->GoToNextPuzzleBtn = next->AddComponent<engine::Button>();
  panel->NeedClickButton = next->AddComponent<NeedClickButton>();
  // Starts disabled, so the continue test can tell that showing the result is what sets the pulse
  // going.
  next->AddComponent<AttentionPulse>()->SetEnabled(false);
  panel->shareButton = Node(result, "ShareButton")->AddComponent<engine::Button>();
  engine::GameObject* mark = Node(result, "FastMark");
  mark->SetActive(false);
  panel->ExclamationVFX = mark;
  ui->ResultPanel = panel;
  // The overlay stays off until the puzzle's appearance shows it. SetUp checks that this has
  // happened before a test begins.
  root->SetActive(false);
  return ui;
}

// Wires the whole chain anew for each test: the fake provider feeds Ads, Ads is attached to a
// disabled Game, Game points at the puzzle, and the interface manager holds the screen and the
// fake scene. Tests move time with Step and StepSeconds, so waits of many seconds pass as
// simulated frames.
class PuzzleUITest : public PanelWorld {
 protected:
  // Set in the constructor, so the pointer is in place before PanelWorld::SetUp runs. The provider
  // is a member and is already constructed when this body executes.
  PuzzleUITest() { adProvider = &provider; }
  void SetUp() override {
    PanelWorld::SetUp();
    PuzzleCreation::RegisterComponents();
    game = world.CreateObject("Game")->AddComponent<Game>();
    // Game is only a holder of hooks and of the current puzzle here. The fixture calls the hook it
    // needs and assigns CurrentShardgram by hand.
    game->SetEnabled(false);
    ads = &Ads::AddToStartupScene(world, *game, nullptr);
    game->Hooks.initAds();
    // Answers true without suspending in its own body, so a ping depends on no network. The
    // callback is taken by value and therefore lives in the coroutine's frame.
    ads->Hooks.ping = [](std::function<void(bool)> callback) -> engine::Routine {
      callback(true);
      co_return;
    };
    // Has to be in place before the time steps at the end of SetUp, because the puzzle's
    // appearance reaches the screen through this hook.
    UIManager::InstallPuzzleScreenHook(*game);

    // Two triangles meeting at the centre, red at the bottom and blue at the top. Nothing is drawn
    // in these tests, so the picture only has to give the builder something to build from.
    const std::vector<PictureTriangle> picture = {
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, 0}, engine::Color(1, 0, 0)},
        {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 0}, engine::Color(0, 0, 1)}};
    puzzleTemplate = ShardgramTemplateBuilder::Build("p_Obj", picture, test::DefaultConfiguration());
    puzzle = world.Instantiate(*puzzleTemplate)->GetComponent<Shardgram>();
    ShardgramTypeDefs::Puzzles::PuzzleData data;
    data.puzzleUID = "p";
    data.packUID = "pack_t";
    puzzle->Init(data, 0, 10, false, -1);
    game->CurrentShardgram = puzzle;

    scene = world.CreateObject("MainScene")->AddComponent<FakeMainScene>();
    ui->MainScene = scene;
    screen = BuildOverlay(world, safeArea->Owner());
    ui->PuzzleUI = screen;
    // Runs once the overlay's fields are filled in and while its root is still inactive. The steps
    // below then let the puzzle's appearance switch it on.
    screen->Init();
    // The puzzle's appearance ends by showing the screen.
    StepSeconds(2.2f);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a screen
    // that did not appear.
    ASSERT_TRUE(screen->Owner()->ActiveSelf());
  }
  // Destroys Game while the fixture's own members, the provider among them, are still alive. C++
  // destroys those members before anything held by the base class.
  void TearDown() override { world.DestroyImmediate(game->Owner()); }

  // Fading in; it takes clicks only once shown.
  bool HintButtonAppearing() const { return screen->HintAdCanvasGroup->alpha > 0.f; }
  // Stricter than HintButtonAppearing: the fade must be practically over and both click flags set.
  // An alpha of 1 with interactable off still gives false. The 0.99 leaves room for rounding at
  // the end of the fade.
  bool HintButtonShown() const {
    const engine::CanvasGroup& g = *screen->HintAdCanvasGroup;
    return g.alpha > 0.99f && g.blocksRaycasts && g.interactable;
  }
  bool SliderShown() const { return screen->HintSlider->Owner()->ActiveSelf(); }
  // The player taps the hint button, the video plays to its reward and is closed.
  void WatchVideo(bool toTheEnd = true) {
    screen->HintAdButton->onClick.Raise();
    Step();
    // The expected count grows with each call of this helper, so the second video of a test is
    // compared with 2. ASSERT returns from the helper only; the checks after it in the calling
    // test still run.
    ASSERT_EQ(provider.shows, ++videos) << "the tap shows the ready video";
    // The reward comes before the closing, and both fall between two steps. Closing without a
    // reward is what makes a video abandoned.
    if (toTheEnd) provider.Reward();
    provider.Dismiss();
    Step();
  }
  // Adds up the listeners of both events. Tests compare it with a value taken at their start
  // instead of zero, because other listeners may already be there.
  size_t AdHandlers() const {
    return ads->AdProvider->onFinishAdsEvent.Count() + ads->AdProvider->onRewardedDismissedEvent.Count();
  }

  FakeAdProvider provider;
  Game* game = nullptr;
  Ads* ads = nullptr;
  std::unique_ptr<engine::GameObject> puzzleTemplate;
  Shardgram* puzzle = nullptr;
  FakeMainScene* scene = nullptr;
  PuzzleUI* screen = nullptr;
  int videos = 0;
};

TEST_F(PuzzleUITest, HintButtonShowsFifteenSecondsAfterTheFirstDragOnlyWithAReadyVideo) {
  struct Case {
    const char* what;
    bool drag;
    float seconds;
    bool ready;
    bool shown;
  };
  const Case cases[] = {
      {"never dragged", false, 40.f, true, false},
      {"just before 15 s", true, 14.9f, true, false},
      {"just after 15 s", true, 15.1f, true, true},
      {"no video ready at 15 s", true, 15.1f, false, false},
  };
  // The cases share one screen and run in order. The third leaves the button visible, so the
  // fourth passes only if Show hides it and drops the earlier run of the routine.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen->Show();
    provider.ready = c.ready;
    if (c.drag) screen->StartDrag();
    StepSeconds(c.seconds);
    EXPECT_EQ(HintButtonAppearing(), c.shown);
    EXPECT_FALSE(HintButtonShown()) << "no clicks during the fade";
    // In the second case this brings the clock to 15.9 s: the button is then 0.9 s into its fade
    // and must still not count as shown. In the third case it is 16.1 s, just past the end of the
    // fade.
    StepSeconds(1.f);
    EXPECT_EQ(HintButtonShown(), c.shown) << "after its 1 s fade";
  }
}

TEST_F(PuzzleUITest, TurnInvitationFadesOutTenSecondsIntoTheRoutine) {
  StepSeconds(1.1f);
  EXPECT_NEAR(screen->RotateHint->color.a, 1.f, 1e-3f) << "faded in over 1 s by Show";
  screen->StartDrag();
  StepSeconds(9.9f);
  EXPECT_NEAR(screen->RotateHint->color.a, 1.f, 1e-3f);
  // Now 10.5 s after the drag, in the middle of a fade that runs from 10 to 11 s. The wide limits
  // below do not tie the test to an easing curve, and the next step, to 11.1 s, checks the end.
  StepSeconds(0.6f);
  EXPECT_GT(screen->RotateHint->color.a, 0.2f) << "half way through its 1 s fade";
  EXPECT_LT(screen->RotateHint->color.a, 0.8f);
  StepSeconds(0.6f);
  EXPECT_NEAR(screen->RotateHint->color.a, 0.f, 1e-3f);
}

TEST_F(PuzzleUITest, ASolveBeforeTheButtonStopsTheRoutine) {
  provider.ready = true;
  screen->StartDrag();
  StepSeconds(8.f);
  // The solve comes 8 s into the 15 s wait with a video ready. The 20 s that follow reach 28 s, so
  // a routine still running would have shown the button by then.
  screen->HideUI();
  StepSeconds(20.f);
  EXPECT_FALSE(HintButtonAppearing());
  screen->ShowResult(false);
  StepSeconds(1.5f);
  EXPECT_NEAR(screen->ResultPanel->canvasGroup->alpha, 1.f, 1e-3f);
  EXPECT_FALSE(HintButtonAppearing()) << "no hint button on the result";
  EXPECT_NEAR(screen->BackgroundCanvasGroup->alpha, 0.f, 1e-3f);
  EXPECT_FALSE(screen->BackButton->Owner()->ActiveSelf()) << "the back button goes once its fade ends";
}

TEST_F(PuzzleUITest, TwoWatchedVideosGiveTheSliderAndSolvabilityThenTheAxisLockAndNoThird) {
  const size_t handlersBefore = AdHandlers();
  provider.ready = true;
  EXPECT_NE(puzzle->FrequencyCoef, 0.f) << "the solution is held back before a hint";
  screen->StartDrag();
  // 15 s of waiting, 1 s of fade and a margin of 0.1 s; later tests use the same sum to reach a
  // button that takes clicks.
  StepSeconds(16.1f);
  ASSERT_TRUE(HintButtonShown());
  WatchVideo();
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::FIRST);
  EXPECT_TRUE(SliderShown());
  EXPECT_EQ(puzzle->MessTimeUntilSolutionWillBeAvailable, 0.f);
  EXPECT_EQ(puzzle->FrequencyCoef, 0.f) << "the solution is available at once";
  ASSERT_TRUE(puzzle->PuzzleDifficulty);
  EXPECT_EQ(puzzle->PuzzleDifficulty->solutionCount, 0);
  EXPECT_EQ(puzzle->DragAndRotate()->AxisLock, EDragAxisLock::NONE);
  EXPECT_FALSE(HintButtonShown()) << "hidden after the video";
  EXPECT_EQ(AdHandlers(), handlersBefore) << "both callbacks unsubscribed";

  // The second offer comes 5 s after the first hint, without the turn invitation's 10 s.
  provider.ready = true;
  StepSeconds(4.9f);
  EXPECT_FALSE(HintButtonAppearing());
  StepSeconds(0.3f);
  EXPECT_TRUE(HintButtonAppearing());
  // 6.2 s after the first video: the offer at 5 s plus its 1 s fade.
  StepSeconds(1.f);
  ASSERT_TRUE(HintButtonShown());
  WatchVideo();
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::SECOND);
  // The second hint adds the lock to what the first one gave. After the first the axis was still
  // NONE, and the slider stays on through both.
  EXPECT_EQ(puzzle->DragAndRotate()->AxisLock, EDragAxisLock::X);
  EXPECT_TRUE(SliderShown());

  provider.ready = true;
  // Waiting alone is tried first, then a fresh drag with 16 s after it, which passes the 15 s
  // mark, so both ways to a third offer are covered.
  StepSeconds(60.f);
  EXPECT_FALSE(HintButtonAppearing()) << "a third hint is never offered";
  screen->StartDrag();
  StepSeconds(16.f);
  EXPECT_FALSE(HintButtonAppearing()) << "not even by a later drag";
  EXPECT_EQ(AdHandlers(), handlersBefore);
}

TEST_F(PuzzleUITest, AnAbandonedVideoGivesNoHintAndLeavesNoListener) {
  const size_t handlersBefore = AdHandlers();
  provider.ready = true;
  screen->StartDrag();
  StepSeconds(16.1f);
  WatchVideo(false);
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::NONE);
  EXPECT_FALSE(SliderShown());
  EXPECT_FALSE(HintButtonShown());
  EXPECT_TRUE(screen->HintAdButton->interactable) << "usable again when the routine brings it back";
  EXPECT_EQ(AdHandlers(), handlersBefore);
  EXPECT_NE(puzzle->FrequencyCoef, 0.f) << "the solution is still held back";

  // A video another requester asks for later gives this screen nothing.
  provider.ready = true;
  // A request with null callbacks that does not come from this screen. If the screen had kept its
  // listener from the abandoned video, the reward below would set hintType to FIRST.
  ads->TryShowAd(nullptr, nullptr, Ads::NESTED, true, nullptr);
  Step();
  provider.Reward();
  Step();
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::NONE);
  provider.ready = true;
  StepSeconds(30.f);
  EXPECT_FALSE(HintButtonAppearing()) << "only a new run of the routine brings the button back";
}

// No video when the button's time comes: the routine looks again every few seconds and offers the hint once
// one is ready, rather than never.
TEST_F(PuzzleUITest, TheHintButtonWaitsForAVideoInsteadOfVanishing) {
  provider.ready = false;
  screen->StartDrag();
  StepSeconds(16.1f);
  EXPECT_FALSE(HintButtonAppearing());
  StepSeconds(20.f);
  EXPECT_FALSE(HintButtonAppearing()) << "still no video";
  provider.ready = true;
  // One full interval is enough wherever between two looks the video became ready; the 0.2 s lets
  // the fade begin, so that alpha is above zero.
  StepSeconds(PuzzleUI::HINT_RETRY_SECONDS + 0.2f);
  EXPECT_TRUE(HintButtonAppearing());
  StepSeconds(1.f);
  EXPECT_TRUE(HintButtonShown());
}

// A video that fails to display: the screen says so for a while and the hint comes back later.
TEST_F(PuzzleUITest, AVideoThatCannotBeShownIsSaidAndTheHintComesBack) {
  const size_t handlersBefore = AdHandlers();
  provider.ready = true;
  // The video counts as ready but fails when shown, so the button is offered as usual and the
  // failure arrives only after the tap.
  provider.failDisplay = true;
  screen->StartDrag();
  StepSeconds(16.1f);
  ASSERT_TRUE(HintButtonShown());
  screen->HintAdButton->onClick.Raise();
  Step();
  EXPECT_EQ(provider.shows, 1);
  EXPECT_EQ(AdHandlers(), handlersBefore) << "a request over at once leaves no listener";
  StepSeconds(0.5f);
  EXPECT_GT(screen->NoVideoMessage->alpha, 0.9f) << "the message shows";
  EXPECT_FALSE(HintButtonAppearing());
  StepSeconds(PuzzleUI::NO_VIDEO_MESSAGE_SECONDS + 0.5f);
  EXPECT_LT(screen->NoVideoMessage->alpha, 0.05f) << "and goes by itself";
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::NONE);
  provider.failDisplay = false;
  provider.ready = true;
  // No StartDrag here: after a failed display the wait starts again without the player. The extra
  // 1.5 s covers the 1 s fade and a margin.
  StepSeconds(PuzzleUI::HINT_BUTTON_DELAY + 1.5f);
  EXPECT_TRUE(HintButtonShown()) << "offered again";
}

TEST_F(PuzzleUITest, AVideoThatNeverComesLeavesNoDeadButton) {
  provider.ready = true;
  screen->StartDrag();
  StepSeconds(16.1f);
  ASSERT_TRUE(HintButtonShown());
  provider.ready = false;  // gone between the offer and the tap
  screen->HintAdButton->onClick.Raise();
  EXPECT_FALSE(HintButtonAppearing()) << "the button goes at the tap";
  // With nothing ready the request stays open until the loading timeout. The extra second makes
  // sure it has ended before the checks.
  StepSeconds(Ads::AD_LOAD_TIMEOUT + 1.f);
  EXPECT_EQ(provider.shows, 0);
  EXPECT_FALSE(HintButtonAppearing());
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::NONE);
  // The request is over (the ad flow said there is no video): the hint comes back once one is ready.
  provider.ready = true;
  StepSeconds(PuzzleUI::HINT_BUTTON_DELAY + 1.5f);
  EXPECT_TRUE(HintButtonShown());
}

TEST_F(PuzzleUITest, ARequestLeftOpenEndsWithThePuzzleAndTheScreensDestruction) {
  const size_t handlersBefore = AdHandlers();
  provider.ready = true;
  screen->StartDrag();
  StepSeconds(16.1f);
  screen->HintAdButton->onClick.Raise();
  Step();
  EXPECT_GT(AdHandlers(), handlersBefore);
  screen->Hide();
  EXPECT_EQ(AdHandlers(), handlersBefore) << "hidden with the puzzle: no hint for the next one";

  screen->Show();
  // Raise calls the listeners directly, so the button need not have faded in. All this part needs
  // is a second open request.
  screen->HintAdButton->onClick.Raise();
  Step();
  EXPECT_GT(AdHandlers(), handlersBefore);
  // The screen is destroyed with its request still open. A listener left behind would be called
  // later on an object that no longer exists.
  world.DestroyImmediate(screen->Owner());
  EXPECT_EQ(AdHandlers(), handlersBefore);
}

TEST_F(PuzzleUITest, ShowStartsEachPuzzleAfresh) {
  screen->hintType = PuzzleUI::HintType::SECOND;
  screen->ResultPanel->SetIsFastLabel(true);
  screen->ShowResult(true);
  StepSeconds(1.5f);
  screen->Show();
  // There is no step between Show and these checks: the reset has to happen within the call, and
  // only the fading in is spread over frames.
  EXPECT_EQ(screen->hintType, PuzzleUI::HintType::NONE);
  EXPECT_FALSE(screen->ResultPanel->ExclamationVFX->ActiveSelf());
  EXPECT_EQ(screen->ResultPanel->canvasGroup->alpha, 0.f) << "the result panel hides at once";
  EXPECT_FALSE(screen->ResultPanel->canvasGroup->blocksRaycasts);
  EXPECT_EQ(screen->BackButton->Owner()->GetComponent<engine::CanvasGroup>()->alpha, 0.f) << "the back button fades in";
  StepSeconds(1.1f);
  EXPECT_NEAR(screen->BackButton->Owner()->GetComponent<engine::CanvasGroup>()->alpha, 1.f, 1e-3f);
  EXPECT_NEAR(screen->BackgroundCanvasGroup->alpha, 1.f, 1e-3f);
}

TEST_F(PuzzleUITest, FastMarkShowsExactlyAfterAFastSolve) {
  // The fast solve comes first, so the second pass must switch the mark off rather than find it
  // off.
  for (bool fast : {true, false}) {
    screen->ShowResult(fast);
    EXPECT_EQ(screen->ResultPanel->ExclamationVFX->ActiveSelf(), fast);
  }
}

TEST_F(PuzzleUITest, LeavingMakesThePuzzleDisappearThenGoesToTheGalleryOnce) {
  using Leave = void (*)(PuzzleUI&);
  // Lambdas without captures convert to plain function pointers, so both ways of leaving fit in
  // one table.
  const std::pair<const char*, Leave> ways[] = {
      {"back button", [](PuzzleUI& s) { s.BackButton->onClick.Raise(); }},
      {"back key in the result", [](PuzzleUI& s) { s.ReturnToMenu(); }},
  };
  for (const auto& [what, leave] : ways) {
    SCOPED_TRACE(what);
    scene->menus = 0;
    screen->Show();
    // The first pass leaves the puzzle at the scale its disappearance gave it, so the size is put
    // back before the check that it grows above 1.
    puzzle->GetTransform().SetLocalScale({1, 1, 1});
    leave(*screen);
    leave(*screen);
    EXPECT_EQ(scene->menus, 0) << "the gallery waits for the puzzle's disappearance";
    StepSeconds(0.3f);
    EXPECT_EQ(scene->menus, 1) << "a second press while leaving does not leave twice";
    EXPECT_GT(puzzle->GetTransform().LocalScale().x, 1.f) << "the puzzle's disappearance runs";
  }
}

TEST_F(PuzzleUITest, WithoutAPuzzleLeavingGoesStraightToTheGallery) {
  // With no puzzle there is no disappearance to wait for, so the count is checked without a single
  // step.
  game->CurrentShardgram.Reset();
  screen->Back();
  EXPECT_EQ(scene->menus, 1);
}

TEST_F(PuzzleUITest, ResultPanelsContinueCallsTheControllerOnceAndStopsTheAttentionLoop) {
  screen->ShowResult(false);
  StepSeconds(1.1f);
  engine::GameObject* next = screen->ResultPanel->GoToNextPuzzleBtn->Owner();
  EXPECT_TRUE(next->GetComponent<AttentionPulse>()->IsEnabled()) << "the attention loop runs on the result";
  screen->ResultPanel->GoToNextPuzzleBtn->onClick.Raise();
  StepSeconds(0.3f);
  EXPECT_EQ(scene->menus, 1);
  EXPECT_FALSE(next->GetComponent<AttentionPulse>()->IsEnabled());
}

TEST_F(PuzzleUITest, ThePuzzlesAppearanceShowsTheScreenThroughTheInterfaceManager) {
  // SetUp has already shown the screen, so it is hidden first. Otherwise the checks at the end
  // would pass without the call under test.
  screen->Hide();
  ASSERT_FALSE(screen->Owner()->ActiveSelf());
  EXPECT_FALSE(screen->BackButton->Owner()->ActiveSelf());
  // Takes neither screen nor manager as an argument; it gets there by the hook that SetUp
  // installed on Game.
  PuzzleFeedback::ShowPuzzleScreen();
  EXPECT_TRUE(screen->Owner()->ActiveSelf());
  EXPECT_TRUE(screen->BackButton->Owner()->ActiveSelf());
}

}  // namespace
}  // namespace vantora_ui_test
