/*
 * Does all its work in one tick: it finds the interface manager, makes sure the pack is not
 * downloaded yet, asks for the dialog and checks that one appeared. Each check that fails ends the
 * step with its own message.
 */
#include "game/ui/steps/OpenDownloadStep.h"

#include "engine/core/World.h"
#include "game/assets/AssetsManager.h"
#include "game/ui/UIManager.h"

namespace Vantora {

namespace {
class OpenDownloadImpl final : public engine::AutomationStep {
 public:
  explicit OpenDownloadImpl(std::string pack) : pack_(std::move(pack)) {}

  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    UIManager* ui = nullptr;
    for (UIManager* m : ctx.world.FindObjectsOfType<UIManager>(true)) ui = m;
    if (!ui) return engine::StepResult::Fail("no interface manager in the scene");
    // With no assets manager this check is skipped and the dialog is still tried.
    if (AssetsManager::Exist() && AssetsManager::Instance()->HasAssetBundleDownloaded(pack_))
      return engine::StepResult::Fail("pack \"" + pack_ + "\" is registered already; nothing to download");
    // The number of panels shows whether the dialog was made: unchanged after the call means it
    // was not.
    const size_t before = ui->Panels.size();
    ui->ShowDownloadPopupPanel(pack_);
    if (ui->Panels.size() == before) return engine::StepResult::Fail("the download dialog could not be made");
    return engine::StepResult::Yield();
  }

 private:
  std::string pack_;
};
}  // namespace

void OpenDownloadStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    std::string pack = args.RequireString("pack").value_or("");
    return std::make_unique<OpenDownloadImpl>(std::move(pack));
  });
}

}  // namespace Vantora
