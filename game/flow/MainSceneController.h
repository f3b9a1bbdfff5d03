#pragma once
// Runs the main scene: tutorial or gallery at the start, the way into a puzzle behind the cover (with a
// flying copy of a new puzzle's button), the two moments of a solve, the stored result, the next-puzzle
// marker and the occasional review prompt. Lives and dies with the scene.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/content/AManager.h"
#include "game/content/PuzzleData.h"
#include "game/flow/MainSceneFlow.h"
#include "game/ui/IMainSceneController.h"

namespace Vantora {

class MenuUI;
class PuzzleUI;
class LoaderBetween;
class NextPuzzleAnimator;
class PuzzleButtonView;
class TutorialStartScreen;
class VFXDisableAfterPlay;
class NewSolvedVFX;

class MainSceneController : public AManager<MainSceneController>, public IMainSceneController {
 public:
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;

  // Interface templates of "general_ui" copied under the safe area when the scene sets no screen of its own.
  static constexpr const char* GALLERY_TEMPLATE = "GalleryScreen";
  static constexpr const char* PUZZLE_UI_TEMPLATE = "PuzzleUI";
  static constexpr const char* TUTORIAL_TEMPLATE = "TutorialStartScreen";
  static constexpr const char* NEW_SOLVED_VFX_TEMPLATE = "NewSolvedVFX";
  // The burst over the puzzle when a solve ends: a scene root in front of the picture, not an interface part.
  static constexpr const char* SOLVE_VFX_TEMPLATE = "SolveVFX";

  engine::Ref<Vantora::MenuUI> MenuUI;
  engine::Ref<Vantora::PuzzleUI> PuzzleUI;
  engine::Ref<Vantora::LoaderBetween> LoaderBetween;
  engine::Ref<Vantora::NextPuzzleAnimator> NextPuzzleAnimator;
  engine::Ref<engine::GameObject> TempPuzzleRect;
  engine::Ref<VFXDisableAfterPlay> PSolveVFX;
  engine::Ref<NewSolvedVFX> PuzzleSolvedVFX;
  REFLECT(MainSceneController, TempPuzzleRect)

  int CurrentPuzzleIndex() const { return flow_.CurrentPuzzleIndex; }
  void CurrentPuzzleIndex(int index) { flow_.CurrentPuzzleIndex = index; }
  uint8_t CurrentPuzzleDifficulty() const { return flow_.CurrentPuzzleDifficulty; }
  void CurrentPuzzleDifficulty(uint8_t difficulty) { flow_.CurrentPuzzleDifficulty = difficulty; }
  bool TutorialInProgress() const { return flow_.TutorialInProgress; }

  void GoToMenu() override;
  void HideMenuUI();
  void ShowPuzzleUI();
  void LoadPuzzleWithDifficultyCheck(const PuzzleData& puzzle, PuzzleButtonView* button);
  void LoadPuzzle(const PuzzleData& puzzle, PuzzleButtonView* button) override;
  void OnPuzzleSolveEnd(const PuzzleData& puzzle, bool IsFast, uint8_t Difficulty);
  void SetIndexAndPack(int Index) { flow_.SetIndexAndPack(Index); }
  void PlayNewSolvedVFX(engine::Transform& puzzleButtonTransform) override;

  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnPuzzleSolved(const PuzzleData& puzzle, bool IsFast, uint8_t Difficulty);
  void OnFirstDragEvent();
  void OnTutorialComplete(TutorialStartScreen& screen);
  void SetNextPuzzleAnimator();
  // The result panel's stars for `difficulty` and the pack's progress, after the solve was stored.
  void CelebrateOnResult(const PuzzleData& puzzle, uint8_t difficulty);
  void ShowRateUsIfNeed();
  void TakeSceneObjects();
  void HidePuzzle();
  void LogUncovered();
  engine::Routine MenuRoutine();
  engine::Routine EnterPuzzleRoutine(PuzzleData puzzle, engine::Ref<PuzzleButtonView> button);
  engine::Routine PuzzleRoutine(PuzzleData puzzle);
  engine::Routine TutorialRoutine();

  MainSceneFlow flow_;
  bool uncovered_ = false;
};

}  // namespace Vantora
