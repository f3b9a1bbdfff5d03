#pragma once
// The game's wrapper over the advertising service: keeps one rewarded video loaded (a failed load is retried
// every 3 seconds, and the next one loads after every close or display failure), shows it, and turns the
// service's callbacks into the two events the ad flow listens to.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/content/PuzzleData.h"
#include "game/platform/AdProvider.h"

namespace Vantora {

class AdProviderComp : public engine::Component, private AdProviderListener {
 public:
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;
  static constexpr const char* RewardedID = "7d3f0b9a2c61e845";
  static constexpr float kRetryLoadSeconds = 3.f;

  // (IsFinished, the puzzle record of the ad): true when the reward was earned, false when the ad closed.
  engine::Event<bool, const PuzzleData*> onFinishAdsEvent;
  // The rewarded ad failed to display.
  engine::Event<> onRewardedDismissedEvent;
  std::shared_ptr<const PuzzleData> LastPuzzleData;

  void Init();
  void OnAdProviderInitialized();
  void LoadRewardedAd();
  bool IsReady(bool rewarded) const;
  void ShowRewarded(std::shared_ptr<const PuzzleData> data);

  void OnUpdate() override;
  void OnDestroy() override;

  REFLECT(AdProviderComp)

 private:
  void InitializeRewardedAds();
  void UnsubscribeAll();
  void GetRewardOnError();

  void OnSdkInitialized() override { OnAdProviderInitialized(); }
  void OnRewardedAdFailed() override;
  void OnRewardedAdFailedToDisplay() override;
  void OnRewardedAdReceivedReward() override;
  void OnRewardedAdDismissed() override;

  AdProvider* provider_ = nullptr;
};

}  // namespace Vantora
