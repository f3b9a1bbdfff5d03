#pragma once
// The main scene controller's decisions, apart from its widgets and routines: tutorial or gallery at the
// start, what a gallery click does, whether an enter request goes on, the difficulty of the next puzzle, and
// what happens when a puzzle could not be created. The controller acts on the answers.
#include <cstdint>
#include <string>

#include "game/core/GameState.h"

namespace Vantora {

class MainSceneFlow {
 public:
  enum class StartAction { TUTORIAL, GALLERY };
  enum class ClickAction { LOAD_PUZZLE, ASK_DIFFICULTY };
  enum class EnterAction {
    DROP,              // a puzzle is being entered or played already
    COVER_THEN_ENTER,  // a solved puzzle is still on screen: cover it and take it away first
    ENTER,
  };
  enum class TutorialAction { RUN_TUTORIAL, SHOW_GALLERY };
  // When the game could not create the puzzle: back to the gallery, uncovered, with an information box. The
  // state is still PUZZLE then, so the menu routine runs.
  struct PuzzleLoadFallback {
    bool backToMenu = false;
    std::string infoTitleSID;
    std::string infoTextSID;
  };

  // Fewer than three solved puzzles (the tutorial's own included) lead through the tutorial.
  static StartAction OnSceneStart(int numSolvedPuzzles) {
    return numSolvedPuzzles > 2 ? StartAction::GALLERY : StartAction::TUTORIAL;
  }
  // A button never solved (difficulty below 0) starts at once; a solved one asks for the difficulty first.
  static ClickAction OnPuzzleClick(int buttonDifficulty) {
    return buttonDifficulty < 0 ? ClickAction::LOAD_PUZZLE : ClickAction::ASK_DIFFICULTY;
  }
  static EnterAction OnEnterRequest(GameState state);
  // The copy of the clicked button flies into the screen only for a puzzle not solved yet.
  static bool ShouldFlyCopy(bool hasButton, bool isSolved) { return hasButton && !isSolved; }
  static PuzzleLoadFallback OnPuzzleCreated(bool created);
  // Without the tutorial's template the player gets the gallery (and the tutorial state ends) rather than
  // an empty screen.
  static TutorialAction OnTutorialTemplate(bool found) {
    return found ? TutorialAction::RUN_TUTORIAL : TutorialAction::SHOW_GALLERY;
  }

  // The difficulty chosen in the dialog holds for the next puzzle created, and stays through a back to the
  // gallery; a solve's end puts it back to the base difficulty.
  void OnDifficultyChosen(uint8_t difficulty) { CurrentPuzzleDifficulty = difficulty; }
  void OnPuzzleSolveEnd() { CurrentPuzzleDifficulty = 0; }
  void OnTutorialStart() { TutorialInProgress = true; }
  void OnTutorialComplete() { TutorialInProgress = false; }
  void SetIndexAndPack(int index) { CurrentPuzzleIndex = index; }

  int CurrentPuzzleIndex = -1;
  uint8_t CurrentPuzzleDifficulty = 0;
  bool TutorialInProgress = false;

  static constexpr const char* PUZZLE_NOT_LOADED_SID = "SID_PUZZLE_NOT_LOADED";
  static constexpr const char* INFO_TITLE_SID = "SID_INFO";
};

}  // namespace Vantora
