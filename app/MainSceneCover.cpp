/*
 * Starts a routine that waits for the loader's cover to hide, then logs it; without a UIManager or
 * cover it ends at once.
 */
#include "app/MainSceneCover.h"

#include "engine/log/Log.h"
#include "game/ui/UIManager.h"

namespace vantora_app {

void MainSceneCover::OnStart() { StartRoutine(Uncover()); }

engine::Routine MainSceneCover::Uncover() {
  Vantora::UIManager* ui = Vantora::UIManager::Instance();
  Vantora::LoaderBetween* cover = ui ? ui->Loader() : nullptr;
  if (!cover) co_return;
  co_await cover->Hide();
  engine::Log::Info("Main: cover faded out");
}

}  // namespace vantora_app
