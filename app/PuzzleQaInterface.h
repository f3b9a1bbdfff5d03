#pragma once
// The in-puzzle screen for the `--puzzle` QA entry: the overlay from "general_ui" over the puzzle, the house
// video behind the hint button, and a stand-in for the main scene's controller that plays the same puzzle
// again when the player leaves it. The first drag starts the hint-button routine; the solve hides the
// controls and its end shows the result panel.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/ui/IMainSceneController.h"

namespace engine {
class World;
}

namespace Vantora {
class Game;
class HouseVideoAdProvider;
class PuzzleUI;
class Shardgram;
}  // namespace Vantora

namespace vantora_app {

// Leaving the puzzle in the QA entry: there is no gallery, so the puzzle starts again.
class QaMainScene : public engine::Component, public Vantora::IMainSceneController {
 public:
  std::function<void()> restart;
  REFLECT(QaMainScene)

  void GoToMenu() override;
  void LoadPuzzle(const ShardgramTypeDefs::Puzzles::PuzzleData&, Vantora::PuzzleButtonView*) override {}
  void PlayNewSolvedVFX(engine::Transform&) override {}
};

class PuzzleQaInterface {
 public:
  // Builds the canvas, the interface manager, the localiser, the ad flow on `game` and the overlay; null
  // when the overlay's template is missing (logged).
  static Vantora::PuzzleUI* Build(engine::World& world, Vantora::Game& game, Vantora::HouseVideoAdProvider* video);
  // Joins a fresh puzzle to the overlay: first drag, solve and end of solve.
  static void Attach(Vantora::PuzzleUI& screen, Vantora::Shardgram& puzzle);
};

}  // namespace vantora_app
