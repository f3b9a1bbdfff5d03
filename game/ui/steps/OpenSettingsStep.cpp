/*
 * Finds the interface manager and asks it for the settings page in a single tick, keeping no state
 * between ticks.
 */
#include "game/ui/steps/OpenSettingsStep.h"

#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace Vantora {

namespace {
class OpenSettingsImpl final : public engine::AutomationStep {
 public:
  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    UIManager* ui = nullptr;
    // The loop keeps the last manager found; ui stays null only when there is none, which the next
    // check reports.
    for (UIManager* m : ctx.world.FindObjectsOfType<UIManager>(true)) ui = m;
    if (!ui) return engine::StepResult::Fail("no interface manager in the scene");
    ui->OpenSettingsPanel();
    return engine::StepResult::Yield();
  }
};
}  // namespace

void OpenSettingsStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs&) -> std::unique_ptr<engine::AutomationStep> {
    return std::make_unique<OpenSettingsImpl>();
  });
}

}  // namespace Vantora
