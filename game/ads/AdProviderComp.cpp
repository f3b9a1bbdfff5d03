/*
 * Runs the load, show and reload cycle of one rewarded ad. Init makes this component the service's
 * listener, the initialized callback starts the first load, and OnUpdate passes the service the
 * frame time. ShowRewarded keeps the puzzle record until a reward or dismissal callback hands it
 * to the finish event.
 */
#include "game/ads/AdProviderComp.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/platform/GameContext.h"

namespace Vantora {

void AdProviderComp::Init() {
  engine::World* world = GetWorld();
  if (!world || provider_) return;
  GameContext& context = GameContext::Of(*world);
  provider_ = &context.AdService();
  // Set before Initialize, so a callback made during that call finds its listener.
  provider_->SetListener(this);
  provider_->Initialize(context.AdSdkKey());
}

void AdProviderComp::OnAdProviderInitialized() { InitializeRewardedAds(); }

void AdProviderComp::InitializeRewardedAds() { LoadRewardedAd(); }

void AdProviderComp::LoadRewardedAd() {
  if (provider_) provider_->LoadRewardedAd(RewardedID);
}

bool AdProviderComp::IsReady(bool rewarded) const {
  return rewarded && provider_ && provider_->IsRewardedAdReady(RewardedID);
}

void AdProviderComp::ShowRewarded(std::shared_ptr<const PuzzleData> data) {
  if (!IsReady(true)) return;
  LastPuzzleData = std::move(data);
  provider_->ShowRewardedAd(RewardedID);
}

void AdProviderComp::OnRewardedAdFailed() {
  // The delay keeps a load that fails at once from looping tightly.
  Invoke(kRetryLoadSeconds, [this] { LoadRewardedAd(); });
  engine::Log::Warning("OnRewardedAdFailedEvent");
}

void AdProviderComp::GetRewardOnError() { onRewardedDismissedEvent.Raise(); }

void AdProviderComp::OnRewardedAdFailedToDisplay() {
  GetRewardOnError();
  LoadRewardedAd();
  engine::Log::Warning("OnRewardedAdFailedToDisplayEvent");
}

void AdProviderComp::OnRewardedAdReceivedReward() {
  // Taken out before the event, so a handler that shows another ad can store a new record; the
  // pointer passed is good for the raise.
  const std::shared_ptr<const PuzzleData> data = std::move(LastPuzzleData);
  LastPuzzleData.reset();
  onFinishAdsEvent.Raise(true, data.get());
}

void AdProviderComp::OnRewardedAdDismissed() {
  LoadRewardedAd();
  const std::shared_ptr<const PuzzleData> data = std::move(LastPuzzleData);
  LastPuzzleData.reset();
  onFinishAdsEvent.Raise(false, data.get());
}

void AdProviderComp::OnUpdate() {
  if (provider_ && GetWorld()) provider_->Update(GetWorld()->GetTime().deltaTime);
}

void AdProviderComp::UnsubscribeAll() {
  // Keeps the service from calling a destroyed component.
  if (provider_) provider_->SetListener(nullptr);
  provider_ = nullptr;
}

void AdProviderComp::OnDestroy() { UnsubscribeAll(); }

}  // namespace Vantora
