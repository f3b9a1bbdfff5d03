#pragma once
// What the gallery and the in-puzzle screen ask of the main scene's controller, which lives in the flow above
// them: leave for the gallery, enter a puzzle, celebrate a fresh solve on a button. The controller hands
// itself to UIManager::MainScene when its scene starts.
#include "engine/core/Transform.h"
#include "game/content/PuzzleData.h"

namespace Vantora {

class PuzzleButtonView;

class IMainSceneController {
 public:
  virtual ~IMainSceneController() = default;
  virtual void GoToMenu() = 0;
  // `button` is the gallery button clicked, or null (the play button).
  virtual void LoadPuzzle(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle, PuzzleButtonView* button) = 0;
  virtual void PlayNewSolvedVFX(engine::Transform& puzzleButtonTransform) = 0;

  // The scene's controller, through the interface manager; null outside the main scene.
  static IMainSceneController* Current();
};

}  // namespace Vantora
