#include "app/PlayPuzzleStep.h"

#include "app/NextPuzzlePlayer.h"
#include "engine/core/World.h"

namespace vantora_app {

namespace {
class PlayPuzzleImpl final : public engine::AutomationStep {
 public:
  PlayPuzzleImpl(std::string pack, std::string puzzle) : pack_(std::move(pack)), puzzle_(std::move(puzzle)) {}

  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    NextPuzzlePlayer* player = nullptr;
    for (NextPuzzlePlayer* p : ctx.world.FindObjectsOfType<NextPuzzlePlayer>(true)) player = p;
    if (!player) return engine::StepResult::Fail("no puzzle player in the scene");
    if (!player->Play(pack_, puzzle_))
      return engine::StepResult::Fail("puzzle " + pack_ + "/" + puzzle_ + " cannot be played");
    return engine::StepResult::Yield();
  }

 private:
  std::string pack_, puzzle_;
};
}  // namespace

void PlayPuzzleStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    std::string pack = args.RequireString("pack").value_or("");
    std::string puzzle = args.RequireString("puzzle").value_or("");
    return std::make_unique<PlayPuzzleImpl>(std::move(pack), std::move(puzzle));
  });
}

}  // namespace vantora_app
