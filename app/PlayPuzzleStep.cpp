/*
 * Finds a puzzle in the catalogue by its two UIDs and hands its data to the main scene controller
 * within one tick. Registration builds a new step from the script's arguments; the tick then
 * checks the scene, the tutorial and the catalogue in that order and fails with a message at the
 * first check that does not hold. What LoadPuzzle achieves is not examined before the step yields.
 */
#include "app/PlayPuzzleStep.h"

#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/flow/MainSceneController.h"

namespace vantora_app {

namespace {
class PlayPuzzleImpl final : public engine::AutomationStep {
 public:
  PlayPuzzleImpl(std::string pack, std::string puzzle) : pack_(std::move(pack)), puzzle_(std::move(puzzle)) {}

  engine::StepResult Tick(engine::AutomationContext& /*ctx*/) override {
    if (!Vantora::MainSceneController::Exist() || !Vantora::Game::Exist())
      return engine::StepResult::Fail("no main scene controller in the scene");
    Vantora::MainSceneController* controller = Vantora::MainSceneController::Instance();
    if (controller->TutorialInProgress()) return engine::StepResult::Fail("the tutorial is still running");
    std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> wanted;
    for (const auto& [uid, pack] : Vantora::Game::Instance()->PackInfoDict()) {
      if (!pack || uid != pack_) continue;
      for (const auto& p : pack->puzzles)
        if (p && p->puzzleUID == puzzle_) wanted = p;
    }
    if (!wanted) return engine::StepResult::Fail("no puzzle " + pack_ + "/" + puzzle_ + " in the catalogue");
    // As the gallery's play button does: no button, no difficulty dialog.
    controller->LoadPuzzle(*wanted, nullptr);
    return engine::StepResult::Yield();
  }

 private:
  std::string pack_, puzzle_;
};
}  // namespace

void PlayPuzzleStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    // An absent argument becomes an empty string here, so the factory still returns a step object.
    std::string pack = args.RequireString("pack").value_or("");
    std::string puzzle = args.RequireString("puzzle").value_or("");
    return std::make_unique<PlayPuzzleImpl>(std::move(pack), std::move(puzzle));
  });
}

}  // namespace vantora_app
