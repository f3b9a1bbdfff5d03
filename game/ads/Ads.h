#pragma once
// The rewarded-ad flow: a request checks connectivity, shows a ready ad at once, or puts up the waiting box
// and polls for up to AD_LOAD_TIMEOUT seconds; the outcome goes to the requester and to analytics. Only
// rewarded ads are shown: a non-rewarded request is answered at once through its dismissed callback.
//
// Requesters hand over functions; a function cannot be found again to be removed, so TryShowAd and Subscribe
// return a subscription that Unsubscribe takes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/ads/AdProviderComp.h"
#include "game/ads/AdsHooks.h"
#include "game/ads/AnalyticsInfo.h"
#include "game/ads/AnalyticsManager.h"

namespace engine {
class World;
}

namespace Vantora {

class Game;

class Ads : public engine::Component {
 public:
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;
  using FinishHandler = std::function<void(bool IsFinished, const PuzzleData* data)>;

  static constexpr const char* HINT = "hint";
  static constexpr const char* NESTED = "nested_pack";
  static constexpr const char* ON_PAUSE = "on_pause";
  static constexpr const char* GET_PUZZLE = "get_puzzle";
  static constexpr const char* BEFORE_LVL = "before_level";
  static constexpr const char* AFTER_LVL = "after_level";
  static constexpr float AD_LOAD_SECONDS = 1.5f;
  static constexpr float AD_LOAD_TIMEOUT = 15.0f;

  struct Subscription {
    engine::Event<bool, const PuzzleData*>::HandlerId finish = 0;
    engine::Event<>::HandlerId dismissed = 0;
  };

  engine::Ref<Vantora::AdProviderComp> AdProvider;
  engine::Ref<AnalyticsManager> Analytics;
  std::optional<Vantora::AnalyticsInfo> AnalyticsInfo;
  engine::Ref<engine::Component> WaitForAdUI;
  std::shared_ptr<const PuzzleData> PData;
  // Designer values.
  int SecondsAfterPause = 10;
  bool bShowAdOnPause = false;
  bool bIsRewardedOnPause = false;

  AdsHooks Hooks;

  void Init(AnalyticsManager* analytics);
  Subscription TryShowAd(FinishHandler OnFinishAds, engine::Action OnAdDismissed, const std::string& Placement,
                         bool bRewarded, std::shared_ptr<const PuzzleData> Data);
  Subscription Subscribe(FinishHandler OnFinishAds, engine::Action OnAdCancelled);
  void Unsubscribe(const Subscription& subscription);
  bool HasLoadedAd(bool bIsRewarded) const;
  // A request is on its way (the connectivity check, the wait for a video, or the video on screen); false once
  // it ended in any way, a video, no fill, no internet or a stopped wait.
  bool RequestInProgress() const { return requestOpen_; }
  void TryShowAdOnPause();

  void OnDestroy() override;

  // Adds Ads to Game's object and hands Game its calls (Init with `analytics`, the pause-return ad).
  static Ads& AddToStartupScene(engine::World& world, Game& game, AnalyticsManager* analytics);

  REFLECT(Ads, SecondsAfterPause, bShowAdOnPause, bIsRewardedOnPause)

 private:
  bool requestOpen_ = false;
  void InitAdProvider();
  void ShowAd(bool rewarded, const std::string& Placement);
  void OnPingComplete(bool HasInternet);
  engine::Routine WaitForAdLoadCoroutine();
  void WaitForAdCancelled();
  void CloseWaitBox();
  void ShowInfo(const std::string& sid);
  void OnFinishAds(bool IsFinished, const PuzzleData* data);

  bool closingBox_ = false;
};

}  // namespace Vantora
