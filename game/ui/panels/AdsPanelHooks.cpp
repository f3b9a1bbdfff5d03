/*
 * Stores four functions in the ad object's hooks, three of which ask one helper for the panel
 * manager before they open anything. The waiting box travels as a plain engine component, so its
 * caller needs no panel type. Closing casts that component back to a panel and ignores one that is
 * not.
 */
#include "game/ui/panels/AdsPanelHooks.h"

#include "engine/log/Log.h"
#include "game/ads/Ads.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/IWaitForAdPanel.h"

namespace Vantora {

namespace {
UIManager* Manager(const char* what) {
  if (UIManager::Exist()) return UIManager::Instance();
  engine::Log::Info(std::string("Ads: no panel manager in the scene for ") + what);
  return nullptr;
}
}  // namespace

void InstallAdsPanelHooks(Ads& ads) {
  ads.Hooks.showNoAdsPanel = [](engine::Action onClose) -> engine::Ref<engine::Component> {
    UIManager* ui = Manager("the waiting box");
    if (!ui) return nullptr;
    return dynamic_cast<engine::Component*>(ui->ShowNoAdsPanel(std::move(onClose)));
  };
  ads.Hooks.closeNoAdsPanel = [](engine::Component& panel) {
    if (auto* box = dynamic_cast<BasePanel*>(&panel)) box->Close();
  };
  ads.Hooks.showNoInternetPanel = [] {
    if (UIManager* ui = Manager("\"SID_NO_INTERNET\"")) ui->ShowNoInternetPanel();
  };
  ads.Hooks.showInfoPanel = [](const std::string& text) {
    if (UIManager* ui = Manager("an information box")) ui->ShowInfoPanel(text);
  };
}

}  // namespace Vantora
