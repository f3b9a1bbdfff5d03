/*
 * Carries a rewarded-ad request from TryShowAd through the connectivity check to a shown video, a
 * timed wait or an information box. AnalyticsInfo keeps the request's data across these
 * asynchronous steps, while requestOpen_ tells callers that it is still running. Init must come
 * first: without the provider no handler can be subscribed and no ad counts as loaded.
 */
#include "game/ads/Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/ads/ServerConnection.h"
#include "game/core/Game.h"
#include "game/locale/LocaleManager.h"

namespace Vantora {

void Ads::Init(AnalyticsManager* analytics) {
  Analytics = analytics;
  InitAdProvider();
}

void Ads::InitAdProvider() {
  // A repeated Init keeps the first provider, so OnFinishAds is not added to its event twice.
  if (AdProvider.Get()) return;
  auto* provider = Owner()->AddComponent<Vantora::AdProviderComp>();
  AdProvider = provider;
  provider->Init();
  provider->onFinishAdsEvent.Add(this, &Ads::OnFinishAds);
}

Ads::Subscription Ads::Subscribe(FinishHandler OnFinishAds, engine::Action OnAdCancelled) {
  Subscription s;
  Vantora::AdProviderComp* provider = AdProvider.Get();
  if (!provider) return s;
  // A null handler leaves its id at 0, which Unsubscribe takes as nothing to remove.
  if (OnFinishAds) s.finish = provider->onFinishAdsEvent.Add(std::move(OnFinishAds));
  if (OnAdCancelled) s.dismissed = provider->onRewardedDismissedEvent.Add(std::move(OnAdCancelled));
  return s;
}

void Ads::Unsubscribe(const Subscription& subscription) {
  Vantora::AdProviderComp* provider = AdProvider.Get();
  if (!provider) return;
  if (subscription.finish) provider->onFinishAdsEvent.Remove(subscription.finish);
  if (subscription.dismissed) provider->onRewardedDismissedEvent.Remove(subscription.dismissed);
}

bool Ads::HasLoadedAd(bool bIsRewarded) const {
  const Vantora::AdProviderComp* provider = AdProvider.Get();
  return bIsRewarded && provider && provider->IsReady(true);
}

Ads::Subscription Ads::TryShowAd(FinishHandler OnFinishAds, engine::Action OnAdDismissed, const std::string& Placement,
                                 bool bRewarded, std::shared_ptr<const PuzzleData> Data) {
  if (!bRewarded) {
    if (OnAdDismissed) OnAdDismissed();
    return {};
  }
  // PData is set before ShowAd, which copies it into AnalyticsInfo, and the handlers are in place
  // before the request starts.
  PData = std::move(Data);
  const Subscription s = Subscribe(std::move(OnFinishAds), std::move(OnAdDismissed));
  ShowAd(true, Placement);
  return s;
}

void Ads::TryShowAdOnPause() {
  if (bShowAdOnPause) TryShowAd(nullptr, nullptr, ON_PAUSE, bIsRewardedOnPause, nullptr);
}

void Ads::ShowAd(bool rewarded, const std::string& Placement) {
  AnalyticsInfo.emplace(Placement, rewarded, false, PData);
  requestOpen_ = true;
  // The answer may come after this component is gone; the Ref then gives null and the answer is
  // dropped.
  engine::Ref<Ads> self(this);
  auto callback = [self](bool hasInternet) {
    if (Ads* ads = self.Get()) ads->OnPingComplete(hasInternet);
  };
  StartRoutine(Hooks.ping ? Hooks.ping(std::move(callback)) : ServerConnection::Ping(std::move(callback)));
}

void Ads::OnPingComplete(bool HasInternet) {
  if (!AnalyticsInfo) return;
  AnalyticsInfo->HasInternet = HasInternet;
  // A video that is already loaded is shown even when the check found no internet.
  if (HasLoadedAd(true)) {
    AdProvider->ShowRewarded(AnalyticsInfo->PPInfo);
    return;
  }
  if (HasInternet) {
    engine::Ref<Ads> self(this);
    if (Hooks.showNoAdsPanel) {
      WaitForAdUI = Hooks.showNoAdsPanel([self] {
        if (Ads* ads = self.Get()) ads->WaitForAdCancelled();
      });
    } else {
      engine::Log::Info("Ads: no waiting box, waiting without one");
    }
    StartRoutine(WaitForAdLoadCoroutine());
    return;
  }
  // Without internet the request ends here; its requester may ask again later.
  requestOpen_ = false;
  if (Hooks.showNoInternetPanel)
    Hooks.showNoInternetPanel();
  else
    engine::Log::Info("Ads: no information box for \"SID_NO_INTERNET\"");
}

engine::Routine Ads::WaitForAdLoadCoroutine() {
  // With 15 seconds in steps of 1.5, the loop waits at most ten times, and a video that loads
  // earlier ends it at the next step.
  float budget = AD_LOAD_TIMEOUT;
  while (!HasLoadedAd(true) && budget > 0) {
    co_await engine::WaitSeconds{AD_LOAD_SECONDS};
    budget -= AD_LOAD_SECONDS;
  }
  // The box goes first, so it is closed whether a video follows or the wait ran out.
  CloseWaitBox();
  if (HasLoadedAd(true) && AnalyticsInfo) {
    AdProvider->ShowRewarded(AnalyticsInfo->PPInfo);
    co_return;
  }
  AnalyticsInfo.reset();
  requestOpen_ = false;
  ShowInfo("SID_NO_ADS");
}

void Ads::CloseWaitBox() {
  engine::Component* box = WaitForAdUI.Get();
  WaitForAdUI.Reset();
  if (!box || !Hooks.closeNoAdsPanel) return;
  // A box that reports its own closing as a cancel must not stop the routine that is closing it.
  closingBox_ = true;
  Hooks.closeNoAdsPanel(*box);
  closingBox_ = false;
}

void Ads::ShowInfo(const std::string& sid) {
  // Without a locale manager the text id itself is shown.
  const std::string text = LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid;
  if (Hooks.showInfoPanel)
    Hooks.showInfoPanel(text);
  else
    engine::Log::Info("Ads: no information box for \"" + text + "\"");
}

void Ads::WaitForAdCancelled() {
  if (closingBox_) return;
  // Stops the polling routine, so a video that loads later is not shown for a cancelled request.
  StopAllRoutines();
  AnalyticsInfo.reset();
  requestOpen_ = false;
  WaitForAdUI.Reset();
}

void Ads::OnFinishAds(bool, const PuzzleData*) {
  if (Analytics.Get() && AnalyticsInfo) Analytics->VideoAdWatched(AnalyticsInfo->bIsRewarded, AnalyticsInfo->Placement);
  // The provider can raise the event for the reward and again for the close; with the info
  // cleared, the second one reports nothing to analytics.
  AnalyticsInfo.reset();
  requestOpen_ = false;
}

void Ads::OnDestroy() {
  if (Vantora::AdProviderComp* provider = AdProvider.Get()) provider->onFinishAdsEvent.Remove(this, &Ads::OnFinishAds);
}

Ads& Ads::AddToStartupScene(engine::World&, Game& game, AnalyticsManager* analytics) {
  auto* ads = game.Owner()->AddComponent<Ads>();
  // Game's hooks hold Refs, so a call made after either component is destroyed finds null instead
  // of a dangling pointer; the pause delay then reads as 0.
  engine::Ref<Ads> ref(ads);
  engine::Ref<AnalyticsManager> analyticsRef(analytics);
  game.Hooks.initAds = [ref, analyticsRef] {
    if (Ads* a = ref.Get()) a->Init(analyticsRef.Get());
  };
  game.Hooks.adsSecondsAfterPause = [ref] { return ref.Get() ? static_cast<float>(ref->SecondsAfterPause) : 0.f; };
  game.Hooks.adsTryShowAdOnPause = [ref] {
    if (Ads* a = ref.Get()) a->TryShowAdOnPause();
  };
  return *ads;
}

}  // namespace Vantora
