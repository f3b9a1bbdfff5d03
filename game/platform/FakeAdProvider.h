#pragma once
// Test double of the advertising service: the test decides when an ad is ready and raises the callbacks.
#include <string>

#include "game/platform/AdProvider.h"

namespace Vantora {

class FakeAdProvider final : public AdProvider {
 public:
  void SetListener(AdProviderListener* l) override { listener = l; }
  void Initialize(const std::string& key) override {
    sdkKey = key;
    ++initializations;
    if (initializeAtOnce && listener) listener->OnSdkInitialized();
  }
  void LoadRewardedAd(const std::string& unit) override {
    unitId = unit;
    ++loads;
  }
  bool IsRewardedAdReady(const std::string&) const override {
    ++readinessChecks;
    return ready;
  }
  void ShowRewardedAd(const std::string&) override {
    if (!ready) return;
    ++shows;
    ready = false;
    if (failDisplay && listener) listener->OnRewardedAdFailedToDisplay();
  }

  // The ad on screen earns its reward, then closes; or closes early; or a load fails.
  void Reward() {
    if (listener) listener->OnRewardedAdReceivedReward();
  }
  void Dismiss() {
    if (listener) listener->OnRewardedAdDismissed();
  }
  void FailLoad() {
    if (listener) listener->OnRewardedAdFailed();
  }

  AdProviderListener* listener = nullptr;
  bool initializeAtOnce = true;
  bool ready = false;
  bool failDisplay = false;
  std::string sdkKey;
  std::string unitId;
  int initializations = 0;
  int loads = 0;
  int shows = 0;
  mutable int readinessChecks = 0;
};

}  // namespace Vantora
