#pragma once
// The first-launch screen: three tutorial puzzles of "pack_0", one after another, each with its hint under
// the puzzle and a pointer showing where to drag; after a solve, a next button with a pointing hand. After the
// third solve it tells its listeners and removes itself, leaving the last puzzle on screen.
//
// Screens are numbered 3, 4 and 5 (screen n shows tutorial puzzle n - 3); see TutorialScreens.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/content/PuzzleData.h"
#include "game/flow/HandTapAnimation.h"
#include "game/flow/PointerDragAnimation.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

class TutorialStartScreen : public engine::Component {
 public:
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;

  static constexpr float HINT_FADE_TIME = 0.5f;
  // Where the hint stands, in the safe area's reference units: under the puzzle.
  static constexpr float HINT_Y = -500.f;
  // Free height under the hint when a short (landscape) screen lifts it.
  static constexpr float HINT_BOTTOM_MARGIN = 48.f;
  // The hint's top for a screen `screenHeight` units high: HINT_Y, lifted where the hint (`hintHeight` high)
  // would leave the screen's bottom.
  static float HintYFor(float screenHeight, float hintHeight);

  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<engine::Text> TitleLabel;
  engine::Ref<engine::Text> HintLabel;
  engine::Ref<HandTapAnimation> HandAnimator;
  engine::Ref<PointerDragAnimation> PlumeAnimator;
  int screenIdx = 3;
  engine::Ref<Shardgram> CurrentShardgram;
  // Raised once, after the last tutorial puzzle's solve has ended.
  engine::Event<TutorialStartScreen&> OnTutorialCompleteAction;
  REFLECT(TutorialStartScreen, nextButton, CanvasGroup, TitleLabel, HintLabel, HandAnimator, PlumeAnimator, screenIdx)

  // What the screen asks of the main scene's controller, which fills these when it starts the tutorial.
  // An empty entry is skipped; tests give their own.
  struct ControllerCalls {
    std::function<void(int index)> setIndexAndPack;
    // Puts the controller's end-of-solve handler on a tutorial puzzle as soon as it is made, before the screen's.
    std::function<void(Shardgram& puzzle)> addSolveEndHandler;
    // Takes the controller's end-of-solve handler off the puzzle, so it does not run for it again.
    std::function<void(Shardgram& puzzle)> removeSolveEndHandler;
  };
  ControllerCalls Controller;

  void ChangeScreen();
  void CreateTutorPP(int Index);
  void ShowPlume(bool play);
  void DestroyCurrentArt();
  void OnFirstDrag();
  void OnPuzzleSolve(const PuzzleData& puzzle, bool IsFast, uint8_t Difficulty);
  // Screens 3 and 4.
  void OnPuzzleSolveEnd(const PuzzleData& puzzle, bool IsFast, uint8_t Difficulty);
  // Screen 5.
  void OnTutorialEnd(const PuzzleData& puzzle, bool IsFast, uint8_t Difficulty);
  void OnNextClick();

  void OnStart() override;
  // Keeps the hint on screen as the screen's shape changes.
  void OnLateUpdate() override;

 private:
  void PlaceHint();
  engine::Routine ChangeScreenRoutine();
  void SetIndexAndPack(int index);
  void RemoveControllerSolveEnd(Shardgram& puzzle);
};

}  // namespace Vantora
