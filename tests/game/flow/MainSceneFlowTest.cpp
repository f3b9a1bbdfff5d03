/*
 * Checks the decisions of the main scene's flow as plain input and output tables, with no world or
 * scene behind them. Most of the functions are static and map a count, a difficulty, a state or a
 * success flag to an action. A flow object is needed just for the values that last between calls:
 * the chosen difficulty, the puzzle index and the tutorial flag.
 */
#include "game/flow/MainSceneFlow.h"

#include <gtest/gtest.h>

namespace {

using Vantora::GameState;
using Vantora::MainSceneFlow;

// The switch lies between 2 and 3 solved puzzles. A count of -1 is accepted and treated like no
// progress.
TEST(MainSceneFlowTest, TutorialUntilThreePuzzlesAreSolved) {
  struct Case {
    int solved;
    MainSceneFlow::StartAction action;
  };
  const Case cases[] = {{-1, MainSceneFlow::StartAction::TUTORIAL},
                        {0, MainSceneFlow::StartAction::TUTORIAL},
                        {2, MainSceneFlow::StartAction::TUTORIAL},
                        {3, MainSceneFlow::StartAction::GALLERY},
                        {40, MainSceneFlow::StartAction::GALLERY}};
  for (const Case& c : cases) EXPECT_EQ(MainSceneFlow::OnSceneStart(c.solved), c.action) << c.solved;
}

// A difficulty of -1 stands for a puzzle not solved yet, while 0 is already a solved one. The test
// therefore derives the solved flag with >= 0, and a copy flies just for an unsolved puzzle
// clicked through its button.
TEST(MainSceneFlowTest, ClickOnANewPuzzleStartsItAndOnASolvedOneAsksTheDifficulty) {
  struct Case {
    int difficulty;
    MainSceneFlow::ClickAction action;
    bool fliesWithButton;
  };
  const Case cases[] = {{-1, MainSceneFlow::ClickAction::LOAD_PUZZLE, true},
                        {0, MainSceneFlow::ClickAction::ASK_DIFFICULTY, false},
                        {2, MainSceneFlow::ClickAction::ASK_DIFFICULTY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    EXPECT_EQ(MainSceneFlow::OnPuzzleClick(c.difficulty), c.action);
    EXPECT_EQ(MainSceneFlow::ShouldFlyCopy(true, c.difficulty >= 0), c.fliesWithButton);
  }
  // The play button gives no button: nothing flies.
  EXPECT_FALSE(MainSceneFlow::ShouldFlyCopy(false, false));
}

// PUZZLE means an entry is already under way, so another request is dropped. From RESULT the entry
// still happens, but the screen is covered first.
TEST(MainSceneFlowTest, SecondClickWhileEnteringIsDropped) {
  struct Case {
    GameState state;
    MainSceneFlow::EnterAction action;
  };
  const Case cases[] = {{GameState::LOADING, MainSceneFlow::EnterAction::ENTER},
                        {GameState::MENU, MainSceneFlow::EnterAction::ENTER},
                        {GameState::PUZZLE, MainSceneFlow::EnterAction::DROP},
                        {GameState::RESULT, MainSceneFlow::EnterAction::COVER_THEN_ENTER}};
  for (const Case& c : cases) EXPECT_EQ(MainSceneFlow::OnEnterRequest(c.state), c.action) << int(c.state);
}

// The calls build on each other: a chosen difficulty of 2 stays until the solve ends and resets it
// to 0. Starting the tutorial and setting the index are separate steps, and completing the
// tutorial clears its flag.
TEST(MainSceneFlowTest, DifficultyHoldsUntilASolveEnds) {
  MainSceneFlow flow;
  EXPECT_EQ(flow.CurrentPuzzleDifficulty, 0);
  EXPECT_EQ(flow.CurrentPuzzleIndex, -1);
  flow.OnDifficultyChosen(2);
  EXPECT_EQ(flow.CurrentPuzzleDifficulty, 2);  // kept through a back to the gallery
  flow.OnPuzzleSolveEnd();
  EXPECT_EQ(flow.CurrentPuzzleDifficulty, 0);  // the next new puzzle starts at the base difficulty
  flow.OnTutorialStart();
  flow.SetIndexAndPack(1);
  EXPECT_TRUE(flow.TutorialInProgress);
  EXPECT_EQ(flow.CurrentPuzzleIndex, 1);
  flow.OnTutorialComplete();
  EXPECT_FALSE(flow.TutorialInProgress);
}

TEST(MainSceneFlowTest, PuzzleThatCannotBeCreatedLeadsBackToTheGalleryWithAnInformationBox) {
  const auto played = MainSceneFlow::OnPuzzleCreated(true);
  EXPECT_FALSE(played.backToMenu);
  const auto failed = MainSceneFlow::OnPuzzleCreated(false);
  EXPECT_TRUE(failed.backToMenu);
  EXPECT_EQ(failed.infoTitleSID, "SID_INFO");
  EXPECT_EQ(failed.infoTextSID, "SID_PUZZLE_NOT_LOADED");
}

TEST(MainSceneFlowTest, MissingTutorialTemplateShowsTheGallery) {
  EXPECT_EQ(MainSceneFlow::OnTutorialTemplate(true), MainSceneFlow::TutorialAction::RUN_TUTORIAL);
  EXPECT_EQ(MainSceneFlow::OnTutorialTemplate(false), MainSceneFlow::TutorialAction::SHOW_GALLERY);
}

}  // namespace
