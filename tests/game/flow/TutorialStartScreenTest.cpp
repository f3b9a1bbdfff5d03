// The tutorial screen over a catalogue made in code: which puzzles it makes and with what, its hint, its drag
// pointer, the next button, the order of the end-of-solve handlers, the end of the tutorial, and a run left
// half way.
#include "game/flow/TutorialStartScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Euler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIImage.h"
#include "game/flow/MainSceneFlow.h"
#include "game/flow/PuzzleFactory.h"
#include "game/locale/LocaleManager.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"
#include "game/ui/UIManager.h"
#include "game/ui/motion/LoaderBetween.h"
#include "tests/game/flow/FlowGameWorld.h"

namespace {

using Vantora::Shardgram;
using Vantora::TutorialStartScreen;
using vantora_test::FlowGameWorld;
using vantora_test::MakePack;
using vantora_test::Numbered;
using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;

constexpr float kFrame = 1.f / 60.f;
// Where MakeScreen puts the pointer. The first screen must leave it there, while the later two
// move it.
const engine::Vec2 kTemplatePlume{-200.f, 150.f};

// Stands in for the main scene controller: its end-of-solve handler stores the solve, as the real one does.
struct FakeController {
  Vantora::Game* game = nullptr;
  // A Ref rather than a pointer, because the screen removes itself after the last solve while this
  // handler can still be called; the null check in OnPuzzleSolveEnd relies on that.
  engine::Ref<TutorialStartScreen> screen;
  std::vector<int> indices;
  int solveEnds = 0;
  // Whether the screen had already shown its next button when this handler ran.
  std::vector<bool> nextShownBefore;

  // The button's state is sampled on entry, so a screen handler that ran too early would be
  // recorded as true. Saving here is what raises the solved count that the tests read from Game.
  void OnPuzzleSolveEnd(const PuzzleData& puzzle, bool, uint8_t difficulty) {
    ++solveEnds;
    if (screen && screen->nextButton) nextShownBefore.push_back(screen->nextButton->GetGameObject().ActiveSelf());
    game->SaveSolvedPuzzle(puzzle, difficulty);
  }
};

// One record per template request, in order, so the size of `created` is also the number of
// puzzles asked for.
struct Created {
  std::string uid;
  std::string pack;
};

class TutorialStartScreenTest : public ::testing::Test {
 protected:
  // The first pack has more puzzles than the tutorial uses, and a second pack exists, so p0, p1
  // and p2 of pack_0 come from a real choice.
  TutorialStartScreenTest() : flow({MakePack("pack_0", Numbered("p", 5)), MakePack("pack_1", Numbered("q", 3))}) {
    engine::TweenSystem::Of(W());
    const std::vector<Vantora::PictureTriangle> picture = {
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}, engine::Color(1, 0, 0)}};
    ShardgramTypeDefs::Puzzles::PuzzleConfiguration config;
    config.difficulties = {std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleDifficulty>()};
    config.difficulties[0]->rotationDumpCoef = 2;
    config.Scale = 1;
    puzzleTemplate = Vantora::ShardgramTemplateBuilder::Build("tutor", picture, config);
    // The hook runs inside the request, before the copy is made, which lets a test sample the
    // world at the very moment a puzzle is created.
    Vantora::PuzzleFactory::Of(W()).UseTemplates([this](const PuzzleData& puzzle) {
      created.push_back({puzzle.puzzleUID, puzzle.packUID});
      if (onPuzzleMade) onPuzzleMade();
      return std::shared_ptr<const engine::GameObject>(puzzleTemplate);
    });
    controller.game = flow.game;
    // The main scene's interface manager: the screen changes go under its cover.
    W().CreateObject("UIManager")->AddComponent<Vantora::UIManager>();
    auto* locale = W().CreateObject("LocaleManager")->AddComponent<Vantora::LocaleManager>();
    Lumakit::LocaleDictionary texts;
    // Texts exist for keys 0 to 6 although the screens use 3 to 5. A key that is off by one
    // therefore shows a different hint text, which the comparison with "hint 3" catches.
    for (int i = 0; i <= 6; ++i) texts["SID_TUTOR_HINT_" + std::to_string(i)] = "hint " + std::to_string(i);
    locale->CurrentLocaleDictionary = texts;
  }

  engine::World& W() { return flow.w.world; }
  // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under a whole
  // number does not lose one: 0.25 s gives 15 steps, and kFrame gives exactly one.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) W().Step(kFrame);
  }

  // The screen as the template lays it out, built in code.
  TutorialStartScreen* MakeScreen() {
    engine::GameObject* root = W().CreateObject("TutorialStartScreen");
    root->AddComponent<engine::RectTransform>();
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.f;
    engine::GameObject* title = W().CreateObject("Title", &root->GetTransform());
    title->AddComponent<engine::RectTransform>();
    auto* titleText = title->AddComponent<engine::Text>();
    engine::GameObject* hint = W().CreateObject("Hint", &root->GetTransform());
    hint->AddComponent<engine::RectTransform>();
    auto* hintText = hint->AddComponent<engine::Text>();
    hintText->SetAlpha(0.f);

    engine::GameObject* plume = W().CreateObject("Plume", &root->GetTransform());
    plume->AddComponent<engine::RectTransform>()->SetAnchoredPosition(kTemplatePlume);
    // Both the anchored and the local position are set, so the two agree before the screen touches
    // either.
    plume->GetTransform().SetLocalPosition({kTemplatePlume.x, kTemplatePlume.y, 0.f});
    engine::GameObject* finger = W().CreateObject("Finger", &plume->GetTransform());
    auto* fingerRect = finger->AddComponent<engine::RectTransform>();
    auto* fingerImage = finger->AddComponent<engine::UIImage>();
    auto* plumeAnimation = plume->AddComponent<Vantora::PointerDragAnimation>();
    plumeAnimation->Finger = fingerRect;
    plumeAnimation->FingerImage = fingerImage;
    // Starts inactive, so finding it active later proves that the screen switched it on. The
    // disabled hand animation below serves the same purpose.
    plume->SetActive(false);

    engine::GameObject* next = W().CreateObject("Next", &root->GetTransform());
    next->AddComponent<engine::RectTransform>();
    next->AddComponent<engine::UIImage>();
    auto* button = next->AddComponent<engine::Button>();
    engine::GameObject* hand = W().CreateObject("Hand", &next->GetTransform());
    auto* handRect = hand->AddComponent<engine::RectTransform>();
    auto* handImage = hand->AddComponent<engine::UIImage>();
    auto* handAnimation = hand->AddComponent<Vantora::HandTapAnimation>();
    handAnimation->Hand = handRect;
    handAnimation->HandImage = handImage;
    handAnimation->SetEnabled(false);

    // The references and callbacks are filled in after AddComponent. This works because the screen
    // makes its first puzzle on the first world step, so no step may happen before this method
    // returns.
    auto* screen = root->AddComponent<TutorialStartScreen>();
    screen->nextButton = button;
    screen->CanvasGroup = group;
    screen->TitleLabel = titleText;
    screen->HintLabel = hintText;
    screen->HandAnimator = handAnimation;
    screen->PlumeAnimator = plumeAnimation;
    screen->Controller.setIndexAndPack = [this](int i) { controller.indices.push_back(i); };
    // Add and Remove must name the same object and method pair, or the handler would stay on the
    // solved puzzle and the check that its event is empty would fail.
    screen->Controller.addSolveEndHandler = [this](Shardgram& s) {
      s.EventOnPuzzleSolveEnd.Add(&controller, &FakeController::OnPuzzleSolveEnd);
    };
    screen->Controller.removeSolveEndHandler = [this](Shardgram& s) {
      s.EventOnPuzzleSolveEnd.Remove(&controller, &FakeController::OnPuzzleSolveEnd);
    };
    screen->OnTutorialCompleteAction.Add([this](TutorialStartScreen& s) { completions.push_back(&s); });
    controller.screen = screen;
    return screen;
  }

  // Raises the two solve events directly, in game order: solution reached, then end of solve. No
  // turning or waiting is needed, so tests about the flow don't depend on the puzzle's physics.
  static void Solve(Shardgram& puzzle) {
    puzzle.EventOnPuzzleSolve.Raise(puzzle.PuzzleData, true, 0);
    puzzle.EventOnPuzzleSolveEnd.Raise(puzzle.PuzzleData, true, 0);
  }
  // A null component counts as inactive.
  static bool Active(const engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }

  FlowGameWorld flow;
  std::shared_ptr<engine::GameObject> puzzleTemplate;
  FakeController controller;
  std::vector<Created> created;
  // Optional; when empty, the template callback skips it.
  std::function<void()> onPuzzleMade;
  std::vector<TutorialStartScreen*> completions;
};

TEST_F(TutorialStartScreenTest, FirstFrameShowsTheFirstTutorialPuzzleWithItsHintAndPointer) {
  TutorialStartScreen* screen = MakeScreen();
  // `screenIdx` names the next screen to show, so it is 3 before the first frame and 4 after it.
  // Screens run from 3 to 5 and the puzzle index is the screen minus 3, which is why the
  // controller receives 0.
  EXPECT_EQ(screen->screenIdx, 3);
  EXPECT_TRUE(created.empty()) << "nothing before the first frame";
  Seconds(kFrame);

  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].pack, "pack_0");
  EXPECT_EQ(created[0].uid, "p0");
  ASSERT_NE(screen->CurrentShardgram.Get(), nullptr);
  EXPECT_EQ(screen->CurrentShardgram->Difficulty, 0);
  // Tutorial puzzle 0 turns about X only.
  EXPECT_EQ(screen->CurrentShardgram->DragAndRotate()->AxisLock, Vantora::EDragAxisLock::X);
  EXPECT_TRUE(screen->CurrentShardgram->IsTutor);
  EXPECT_EQ(flow.game->CurrentShardgram.Get(), screen->CurrentShardgram.Get());
  EXPECT_EQ(controller.indices, std::vector<int>{0});
  EXPECT_EQ(screen->screenIdx, 4);

  // MakeScreen left the group at alpha 0, so the screen itself must have made it visible.
  EXPECT_EQ(screen->CanvasGroup->alpha, 1.f);
  EXPECT_FALSE(screen->TitleLabel->IsEnabled());
  EXPECT_FALSE(Active(screen->nextButton.Get()));
  EXPECT_EQ(screen->HintLabel->text, "hint 3");
  auto* hintRect = screen->HintLabel->GetGameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(hintRect->anchoredPosition, engine::Vec2(0.f, -500.f));
  EXPECT_EQ(screen->HintLabel->GetTransform().LocalPosition(), engine::Vec3(0.f, -500.f, 0.f));

  // The pointer keeps the template's placement on the first screen, and plays.
  EXPECT_TRUE(Active(screen->PlumeAnimator.Get()));
  EXPECT_TRUE(screen->PlumeAnimator->IsEnabled());
  auto* plumeRect = screen->PlumeAnimator->GetGameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(plumeRect->anchoredPosition, kTemplatePlume);

  // The hint fades in over half a second.
  Seconds(0.25f);
  // Half way through the fade. The bounds are wide so that the test does not depend on the exact
  // easing curve.
  EXPECT_GT(screen->HintLabel->color.a, 0.2f);
  EXPECT_LT(screen->HintLabel->color.a, 0.95f);
  // Together with the earlier 0.25 s this makes 0.55 s, just past the end of the half-second fade.
  Seconds(0.3f);
  EXPECT_EQ(screen->HintLabel->color.a, 1.f);
}

// The three screens played to the end: puzzle, hint key, pointer placement, solve and next button.
TEST_F(TutorialStartScreenTest, ThreeScreensFromFirstDragToTheEnd) {
  struct Case {
    int screen;
    const char* uid;
    const char* hint;
    engine::Vec2 plume;
    float plumeRotationZ;
  };
  // The first row keeps the template's placement with no rotation; the other two give the position
  // and turn about Z that the screen must apply.
  const Case cases[] = {{3, "p0", "hint 3", kTemplatePlume, 0.f},
                        {4, "p1", "hint 4", {-10.f, 360.f}, -90.f},
                        {5, "p2", "hint 5", {260.f, 400.f}, -135.f}};
  TutorialStartScreen* screen = MakeScreen();
  // Turns null once the screen is destroyed; the raw pointer beside it would not show that.
  engine::Ref<TutorialStartScreen> alive(screen);
  Seconds(kFrame);
  // Holds the puzzles of the screens already played. At the top of a pass its size is the number
  // of earlier screens, so `created` must be one longer: on screen 4 there is one earlier puzzle
  // and two requests.
  std::vector<engine::Ref<Shardgram>> puzzles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(alive);
    ASSERT_EQ(created.size(), puzzles.size() + 1);
    EXPECT_EQ(created.back().uid, c.uid);
    EXPECT_EQ(controller.indices.back(), c.screen - 3);
    EXPECT_EQ(screen->screenIdx, c.screen + 1);
    EXPECT_EQ(screen->HintLabel->text, c.hint);
    EXPECT_FALSE(Active(screen->nextButton.Get()));
    if (!puzzles.empty()) {
      EXPECT_FALSE(puzzles.back()) << "the previous puzzle is gone";
    }
    Shardgram* puzzle = screen->CurrentShardgram.Get();
    ASSERT_NE(puzzle, nullptr);
    // Tutorial puzzle n is locked to the axis n + 1 (X, Y, then both).
    EXPECT_EQ(static_cast<int>(puzzle->DragAndRotate()->AxisLock), c.screen - 3 + 1);
    puzzles.emplace_back(puzzle);

    Vantora::PointerDragAnimation* plume = screen->PlumeAnimator.Get();
    ASSERT_TRUE(Active(plume));
    EXPECT_TRUE(plume->IsEnabled());
    EXPECT_EQ(plume->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition, c.plume);
    const engine::Quat expected = engine::EulerToQuat({0.f, 0.f, c.plumeRotationZ});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(plume->GetTransform().Rotation(), expected)), 1.f, 1e-5f);

    // The first drag hides the pointer, once.
    puzzle->DragAndRotate()->OnFirstDragEvent.Raise();
    EXPECT_FALSE(Active(plume));
    EXPECT_FALSE(plume->IsEnabled());
    // The handler took itself off, so later drags on this puzzle don't reach the screen.
    EXPECT_TRUE(puzzle->DragAndRotate()->OnFirstDragEvent.Empty());

    // Reaching the solution fades the hint out over half a second.
    Seconds(0.6f);
    puzzle->EventOnPuzzleSolve.Raise(puzzle->PuzzleData, true, 0);
    Seconds(0.25f);
    EXPECT_GT(screen->HintLabel->color.a, 0.05f);
    Seconds(0.3f);
    EXPECT_EQ(screen->HintLabel->color.a, 0.f);

    // The end of the solve: the controller's handler first, then the screen's.
    const int before = controller.solveEnds;
    puzzle->EventOnPuzzleSolveEnd.Raise(puzzle->PuzzleData, true, 0);
    EXPECT_EQ(controller.solveEnds, before + 1);
    ASSERT_EQ(controller.nextShownBefore.size(), static_cast<size_t>(before + 1));
    EXPECT_FALSE(controller.nextShownBefore.back()) << "the controller's handler runs before the screen's";
    // The checks below concern the next button, which the last screen doesn't show. Leaving here
    // also keeps the last puzzle at the back of `puzzles` for the checks after the loop.
    if (c.screen == 5) break;

    EXPECT_TRUE(puzzle->EventOnPuzzleSolveEnd.Empty()) << "both handlers are taken off the solved puzzle";
    EXPECT_TRUE(Active(screen->nextButton.Get()));
    EXPECT_TRUE(screen->HandAnimator->IsEnabled());
    EXPECT_TRUE(completions.empty());
    screen->nextButton->onClick.Raise();
    EXPECT_FALSE(screen->HandAnimator->IsEnabled());
    // One frame is enough for the change because no cover is set on the UIManager in this test.
    Seconds(kFrame);
  }
  // After the third solve the screen tells its listener once and removes itself; the last puzzle stays.
  ASSERT_EQ(completions.size(), 1u);
  // The pointer is compared before the next frame, in which the screen is destroyed.
  EXPECT_EQ(completions[0], screen);
  Seconds(kFrame);
  EXPECT_FALSE(alive) << "the screen removed itself";
  ASSERT_TRUE(puzzles.back());
  EXPECT_EQ(flow.game->CurrentShardgram.Get(), puzzles.back().Get());
  EXPECT_EQ(created.size(), 3u);
  // The controller stored three different puzzles, and with a count of three the main scene opens
  // the gallery instead of the tutorial.
  EXPECT_EQ(flow.game->NumSolvedPuzzles(), 3);
  EXPECT_EQ(Vantora::MainSceneFlow::OnSceneStart(flow.game->NumSolvedPuzzles()),
            Vantora::MainSceneFlow::StartAction::GALLERY);
}

TEST_F(TutorialStartScreenTest, NextClickChangesTheScreenUnderTheCoverAndASecondClickDoesNothing) {
  engine::GameObject* coverObject = W().CreateObject("Cover");
  coverObject->AddComponent<engine::RectTransform>();
  auto* coverImage = coverObject->AddComponent<engine::UIImage>();
  coverImage->SetAlpha(0.f);
  auto* cover = coverObject->AddComponent<Vantora::LoaderBetween>();
  cover->LoaderBcgrImage = coverImage;
  // Half a second to cover and half a second to uncover; the waits below are chosen around these
  // times.
  cover->timeToShowHide = 0.5f;
  Vantora::UIManager::Instance()->LoaderBetween = cover;

  TutorialStartScreen* screen = MakeScreen();
  Seconds(kFrame);
  float coverWhenMade = -1.f;
  // Set after the first frame, so it records the cover's alpha for the second puzzle. The starting
  // value of -1 would fail the check if the hook never ran.
  onPuzzleMade = [&] { coverWhenMade = coverImage->color.a; };
  engine::Ref<Shardgram> first(screen->CurrentShardgram.Get());
  Solve(*first);
  ASSERT_TRUE(Active(screen->nextButton.Get()));

  screen->nextButton->onClick.Raise();
  // Two clicks in the same frame and a third while the cover is half up must together cause a
  // single change.
  screen->nextButton->onClick.Raise();
  Seconds(0.25f);
  EXPECT_EQ(created.size(), 1u) << "the puzzle changes only once the cover is up";
  EXPECT_TRUE(first);
  screen->nextButton->onClick.Raise();
  // 0.25 s plus 0.35 s is 0.6 s, past the half second the cover needs, so the new puzzle exists
  // and the old one is gone.
  Seconds(0.35f);
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[1].uid, "p1");
  EXPECT_FALSE(first);
  EXPECT_GT(coverWhenMade, 0.99f) << "made behind the cover, once it is up";
  Seconds(0.6f);
  EXPECT_EQ(coverImage->color.a, 0.f) << "uncovered again";
  EXPECT_FALSE(Active(screen->nextButton.Get()));
  EXPECT_TRUE(screen->nextButton->onClick.Empty());
  screen->nextButton->onClick.Raise();
  // Long enough for a whole further cover and uncover, 1 s in total, so a change started by the
  // late click would have shown up in `created`.
  Seconds(1.2f);
  EXPECT_EQ(created.size(), 2u);
  // Advanced once by the first screen and once by the second: 3, 4, 5.
  EXPECT_EQ(screen->screenIdx, 5);
}

TEST_F(TutorialStartScreenTest, LastScreenEndsWithoutListenersToo) {
  TutorialStartScreen* screen = MakeScreen();
  screen->OnTutorialCompleteAction.Clear();
  // Set before the first frame, so the screen opens straight on its last puzzle, index 5 - 3 = 2,
  // which is p2.
  screen->screenIdx = 5;
  engine::Ref<TutorialStartScreen> alive(screen);
  Seconds(kFrame);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].uid, "p2");
  engine::Ref<Shardgram> last(screen->CurrentShardgram.Get());
  Solve(*last);
  // Still valid to read here, since the screen goes away in the next frame and not during the
  // solve events.
  EXPECT_FALSE(Active(screen->nextButton.Get())) << "the last screen has no next button";
  Seconds(kFrame);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(last);
  // A repeated end of the solve reaches only the controller's handler.
  last->EventOnPuzzleSolveEnd.Raise(last->PuzzleData, true, 0);
  EXPECT_TRUE(completions.empty());
}

// A player who leaves after one or two tutorial solves starts again from the first tutorial puzzle; replays are
// stored but not counted again, and only the remaining ones bring the count to three.
struct LeaveCase {
  // How many screens the first run solves before it is abandoned.
  int solvedBeforeLeaving;
  // Expected solved counts in the second run, which plays all three puzzles from the start.
  std::vector<int> countAfterEachSolve;
};

class TutorialLeftHalfWayTest : public TutorialStartScreenTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  // Plays `solves` screens and leaves (screen and puzzle go with the scene); returns the count after each solve.
  std::vector<int> PlayAndLeave(int solves) {
    std::vector<int> counts;
    TutorialStartScreen* screen = MakeScreen();
    engine::Ref<TutorialStartScreen> alive(screen);
    Seconds(kFrame);
    // After a solve that isn't the last, the click and the frame bring up the next puzzle, so the
    // player leaves with an unsolved one open. On the third pass the click finds no listener and
    // the frame lets the screen remove itself.
    for (int i = 0; i < solves && alive; ++i) {
      Solve(*screen->CurrentShardgram);
      counts.push_back(flow.game->NumSolvedPuzzles());
      if (!alive) break;
      screen->nextButton->onClick.Raise();
      Seconds(kFrame);
    }
    // A finished screen has already destroyed itself, hence the check. The puzzle is destroyed
    // separately because it doesn't go with the screen.
    if (alive) W().DestroyImmediate(screen->Owner());
    if (flow.game->CurrentShardgram) W().DestroyImmediate(flow.game->CurrentShardgram->Owner());
    return counts;
  }
};

TEST_P(TutorialLeftHalfWayTest, RestartsFromTheFirstPuzzle) {
  const LeaveCase& c = GetParam();
  PlayAndLeave(c.solvedBeforeLeaving);
  EXPECT_EQ(flow.game->NumSolvedPuzzles(), c.solvedBeforeLeaving);
  EXPECT_EQ(Vantora::MainSceneFlow::OnSceneStart(flow.game->NumSolvedPuzzles()),
            Vantora::MainSceneFlow::StartAction::TUTORIAL);

  // Drops the first run's requests, so the size and first entry checked below belong to the
  // restart.
  created.clear();
  EXPECT_EQ(PlayAndLeave(3), c.countAfterEachSolve);
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(created[0].uid, "p0") << "from the first tutorial puzzle again";
  EXPECT_EQ(Vantora::MainSceneFlow::OnSceneStart(flow.game->NumSolvedPuzzles()),
            Vantora::MainSceneFlow::StartAction::GALLERY);
}

// With one solved before, replaying p0 leaves the count at 1, then p1 and p2 raise it to 2 and 3.
// With two solved, p0 and p1 both leave it at 2 and p2 brings it to 3.
INSTANTIATE_TEST_SUITE_P(OneOrTwoSolved, TutorialLeftHalfWayTest,
                         ::testing::Values(LeaveCase{1, {1, 2, 3}}, LeaveCase{2, {2, 2, 3}}));

}  // namespace
