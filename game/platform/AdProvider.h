#pragma once
// The advertising service: rewarded videos that load, report ready, show, and call back when they reward,
// close or fail. Callbacks arrive on the main thread, from Update or from the call that caused them.
#include <string>

namespace Vantora {

class AdProviderListener {
 public:
  virtual ~AdProviderListener() = default;
  virtual void OnSdkInitialized() = 0;
  virtual void OnRewardedAdLoaded() {}
  virtual void OnRewardedAdFailed() = 0;  // a load found no ad
  virtual void OnRewardedAdDisplayed() {}
  virtual void OnRewardedAdClicked() {}
  virtual void OnRewardedAdFailedToDisplay() = 0;
  // Reported before the close of the same ad.
  virtual void OnRewardedAdReceivedReward() = 0;
  virtual void OnRewardedAdDismissed() = 0;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  // The one receiver of the callbacks; null removes it.
  virtual void SetListener(AdProviderListener* listener) = 0;
  virtual void Initialize(const std::string& sdkKey) = 0;
  virtual void LoadRewardedAd(const std::string& unitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
  // Nothing happens when no ad is ready.
  virtual void ShowRewardedAd(const std::string& unitId) = 0;
  // Moves the provider's own clock on by `seconds` of game time.
  virtual void Update(float /*seconds*/) {}
};

}  // namespace Vantora
