/*
 * Checks rewarded ads from request to outcome, first through Ads with a fake provider, then on
 * HouseVideoAdProvider alone. The fixture builds a small world, runs the ad start-up and replaces
 * the ping and panel hooks with recorders, so a test sees what the player would have been shown.
 * Time passes only when a test steps the world. A request waits for the ping's answer, then shows
 * a ready ad, polls behind a waiting box, or gives up with a message. Tests set the provider's
 * readiness and fire its events by hand, then read the counters and lists kept in the fixture.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/ads/Ads.h"
#include "game/core/Game.h"
#include "game/platform/FakeAdProvider.h"
#include "game/platform/FakeAttributionService.h"
#include "game/platform/HouseVideoAdProvider.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using Sent = Vantora::FakeAttributionService::Sent;
using Vantora::Ads;
using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;

// An empty component standing for the waiting panel: the code under test only needs something to
// hold a reference to and hand back for closing.
struct WaitBox : engine::Component {
  REFLECT(WaitBox)
};

constexpr float kStep = 1.f / 16.f;  // exact in binary, so waits end on known frames

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    Vantora::GameContext::Services services;
    services.prefs = &prefs;
    services.attribution = &attribution;
    services.ads = &provider;
    services.adSdkKey = "sdk-key";
    world.AddSystem<Vantora::GameContext>(services);
    world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();  // before Game, as at start-up
    game = world.CreateObject("Game")->AddComponent<Vantora::Game>();
    analytics = &Vantora::AnalyticsManager::AddToStartupScene(world, *game);
    ads = &Ads::AddToStartupScene(world, *game, analytics);
    game->Hooks.initAnalytics();
    // Runs the ad start-up inside the constructor, so every AdsTest begins with one initialisation
    // and one load already counted. Later load counts include that first one.
    game->Hooks.initAds();
    // The callback is taken by value so that it lives in the coroutine across the wait. The answer
    // is read from `online` after the wait, not when the ping starts.
    ads->Hooks.ping = [this](std::function<void(bool)> callback) -> engine::Routine {
      ++pings;
      co_await engine::WaitSeconds{pingSeconds};
      callback(online);
    };
    // Keeps the close action instead of wiring it to a button, so a test can press close itself by
    // calling closeBox.
    ads->Hooks.showNoAdsPanel = [this](engine::Action onClose) -> engine::Ref<engine::Component> {
      closeBox = std::move(onClose);
      boxOpenedAt = Now();
      return world.CreateObject("WaitForAdsPanel")->AddComponent<WaitBox>();
    };
    ads->Hooks.closeNoAdsPanel = [this](engine::Component& box) {
      boxClosedAt = Now();
      world.Destroy(box.Owner());
    };
    ads->Hooks.showNoInternetPanel = [this] { infos.push_back("SID_NO_INTERNET"); };
    ads->Hooks.showInfoPanel = [this](const std::string& text) { infos.push_back(text); };
    puzzle->puzzleUID = "fox";
  }

  double Now() const { return world.GetTime().time; }
  // Steps whole frames until at least `seconds` have passed, so odd lengths round up: Run(2.9)
  // takes 47 steps, 2.9375 s. The 1e-9 keeps a rounding error in the sum from costing one more
  // frame.
  void Run(double seconds) {
    const double until = Now() + seconds - 1e-9;
    while (Now() < until) world.Step(kStep);
  }
  // Steps until an ad was shown or `limit` seconds passed; returns the time of the show (or -1).
  double RunUntilShown(double limit) {
    const double start = Now();
    // Compared with the count at entry, so shows from earlier in the same test do not end the
    // loop.
    const int before = provider.shows;
    while (provider.shows == before && Now() - start < limit) world.Step(kStep);
    // The result is seconds since this call, not world time.
    return provider.shows > before ? Now() - start : -1;
  }
  // Records each finish as the reward flag and the puzzle's id, with "-" when no puzzle data came.
  // A test that makes several requests can pass the returned subscription to Unsubscribe, so an
  // old callback does not record the next ad too.
  Ads::Subscription RequestHint() {
    return ads->TryShowAd(
        [this](bool finished, const PuzzleData* data) {
          finishes.push_back({finished, data ? data->puzzleUID : "-"});
        },
        [this] { ++dismissed; }, Ads::HINT, true, puzzle);
  }

  // The world's services get pointers to these three, so they are declared before it and destroyed
  // after it.
  engine::MemoryPrefStore prefs;
  Vantora::FakeAttributionService attribution;
  Vantora::FakeAdProvider provider;
  engine::World world;
  Vantora::Game* game = nullptr;
  Vantora::AnalyticsManager* analytics = nullptr;
  Ads* ads = nullptr;
  std::shared_ptr<PuzzleData> puzzle = std::make_shared<PuzzleData>();

  float pingSeconds = 0.5f;
  bool online = true;
  int pings = 0;
  engine::Action closeBox;
  // World times, with -1 meaning it has not happened. Tests that loop over cases set them back
  // themselves.
  double boxOpenedAt = -1, boxClosedAt = -1;
  std::vector<std::string> infos;
  std::vector<std::pair<bool, std::string>> finishes;
  int dismissed = 0;
};

TEST_F(AdsTest, InitAddsTheWrapperWhichInitialisesTheServiceAndLoads) {
  ASSERT_NE(ads->AdProvider.Get(), nullptr);
  EXPECT_EQ(provider.initializations, 1);
  EXPECT_EQ(provider.sdkKey, "sdk-key");
  EXPECT_EQ(provider.loads, 1);
  EXPECT_EQ(provider.unitId, Vantora::AdProviderComp::RewardedID);
  EXPECT_EQ(std::string(Vantora::AdProviderComp::RewardedID).size(), 16u);
  EXPECT_FLOAT_EQ(Ads::AD_LOAD_SECONDS, 1.5f);
  EXPECT_FLOAT_EQ(Ads::AD_LOAD_TIMEOUT, 15.f);
  EXPECT_EQ(ads->SecondsAfterPause, 10);
  EXPECT_FALSE(ads->bShowAdOnPause);
  EXPECT_FALSE(ads->bIsRewardedOnPause);
}

TEST_F(AdsTest, AReadyAdIsShownAfterTheCheckWithoutAWaitingBoxWhateverTheResult) {
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected);
    online = connected;
    provider.ready = true;
    RequestHint();
    // Half of the 0.5 s ping; the next Run goes past its end.
    Run(0.25);
    EXPECT_EQ(provider.shows, 0);  // nothing before the check's answer
    Run(0.5);
    EXPECT_EQ(provider.shows, 1);
    EXPECT_EQ(boxOpenedAt, -1);
    EXPECT_TRUE(infos.empty());
    provider.shows = 0;
    provider.Dismiss();
  }
}

TEST_F(AdsTest, WaitingShowsTheAdAtTheFirstPollAfterItIsReady) {
  struct Case {
    double readyAt;  // seconds into the wait
    double shownAt;
  };
  // Polls come every 1.5 s from the start of the wait, so an ad ready at 2.0 misses the poll at
  // 1.5 and is shown at 3.0. One ready at 14.9 is still caught by the last poll at 15.0.
  for (const Case c : {Case{2.0, 3.0}, Case{4.0, 4.5}, Case{0.1, 1.5}, Case{14.9, 15.0}}) {
    SCOPED_TRACE(c.readyAt);
    boxOpenedAt = boxClosedAt = -1;
    provider.ready = false;
    RequestHint();
    // Ends on the very frame of the ping's answer, when the box opens, so waitStart is also the
    // time of the first poll.
    Run(pingSeconds);
    ASSERT_NE(boxOpenedAt, -1);
    const double waitStart = Now();
    Run(c.readyAt);
    provider.ready = true;
    RunUntilShown(20);
    EXPECT_NEAR(Now() - waitStart, c.shownAt, 1e-6);
    EXPECT_NEAR(boxClosedAt - waitStart, c.shownAt, 1e-6);  // the box closes first, on the same frame
    EXPECT_TRUE(infos.empty());
    provider.Dismiss();
  }
}

TEST_F(AdsTest, NothingReadyWithinFifteenSecondsClosesTheBoxAndSaysNoAds) {
  // Drops any checks made during start-up. What is left to count is 1 on the answer, 11 polls and
  // 1 final check, 13 in all.
  provider.readinessChecks = 0;
  RequestHint();
  Run(pingSeconds);
  const double waitStart = Now();
  Run(20);
  EXPECT_NEAR(boxClosedAt - waitStart, 15.0, 1e-6);
  // Once on the check's answer, at 0, 1.5, ... 15 seconds of the wait, and once more after it.
  EXPECT_EQ(provider.readinessChecks, 13);
  EXPECT_EQ(infos, (std::vector<std::string>{"SID_NO_ADS"}));
  EXPECT_FALSE(ads->AnalyticsInfo);
  EXPECT_TRUE(finishes.empty());
  EXPECT_EQ(dismissed, 0);
  EXPECT_TRUE(attribution.events.empty());
}

TEST_F(AdsTest, OfflineWithoutAReadyAdShowsTheNoInternetBoxAndAbandons) {
  online = false;
  engine::ScopedLogCapture cap;
  RequestHint();
  Run(3);
  EXPECT_EQ(infos, (std::vector<std::string>{"SID_NO_INTERNET"}));
  EXPECT_EQ(boxOpenedAt, -1);
  // An ad that becomes ready after the request was abandoned must not pop up by itself.
  provider.ready = true;
  Run(3);
  EXPECT_EQ(provider.shows, 0);
  ASSERT_TRUE(ads->AnalyticsInfo);  // stays until the next request replaces it
  EXPECT_FALSE(ads->AnalyticsInfo->HasInternet);
}

TEST_F(AdsTest, ClosingTheWaitingBoxStopsPolling) {
  RequestHint();
  // Seven seconds into the wait lies between the polls at 6 and 7.5, so polling is still under way
  // when the box is closed.
  Run(pingSeconds + 7);
  ASSERT_TRUE(closeBox);
  // The request is dropped inside this call, without another step. The 20 s below run past the 15
  // s limit to show that neither an ad nor the no-ads message follows.
  closeBox();
  EXPECT_FALSE(ads->AnalyticsInfo);
  EXPECT_FALSE(ads->WaitForAdUI.Get());
  provider.ready = true;
  Run(20);
  EXPECT_EQ(provider.shows, 0);
  EXPECT_TRUE(infos.empty());
}

TEST_F(AdsTest, OutcomesSeenByTheRequesterAndByAnalytics) {
  // Reward, then close: both finish events reach the requester, one report goes out.
  provider.ready = true;
  const Ads::Subscription s = RequestHint();
  Run(1);
  ASSERT_EQ(provider.shows, 1);
  provider.Reward();
  provider.Dismiss();
  EXPECT_EQ(finishes, (std::vector<std::pair<bool, std::string>>{{true, "fox"}, {false, "-"}}));
  EXPECT_EQ(attribution.events, (std::vector<Sent>{{"RV_finish", {{"Placement", "hint"}}}}));
  EXPECT_EQ(provider.loads, 2);  // the next one loads after the close
  ads->Unsubscribe(s);

  // Closed early: one finish without reward, and still one report.
  finishes.clear();
  provider.ready = true;
  const Ads::Subscription early = RequestHint();
  Run(1);
  provider.Dismiss();
  EXPECT_EQ(finishes, (std::vector<std::pair<bool, std::string>>{{false, "fox"}}));
  // The list is not cleared between the parts: one report from the rewarded ad and one from this.
  EXPECT_EQ(attribution.events.size(), 2u);
  ads->Unsubscribe(early);

  // Failed to display: the dismissed callback, a new load, no report.
  finishes.clear();
  provider.ready = true;
  provider.failDisplay = true;
  engine::ScopedLogCapture cap;
  RequestHint();
  Run(1);
  // The total for the whole test, so the two ads closed normally above did not call the dismissed
  // callback.
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(finishes.empty());
  EXPECT_EQ(attribution.events.size(), 2u);
  // One load at start-up, one after each of the two closes and one after the failed display.
  EXPECT_EQ(provider.loads, 4);
  EXPECT_TRUE(cap->Contains("OnRewardedAdFailedToDisplayEvent", engine::LogLevel::Warning));
}

TEST_F(AdsTest, ANonRewardedRequestIsDismissedAtOnceAndNothingElseHappens) {
  provider.ready = true;
  int calls = 0;
  ads->TryShowAd(
      nullptr, [&] { ++calls; }, Ads::BEFORE_LVL, false, puzzle);
  EXPECT_EQ(calls, 1);  // inside the call
  Run(3);
  EXPECT_EQ(pings, 0);
  EXPECT_EQ(provider.shows, 0);
  EXPECT_FALSE(ads->AnalyticsInfo);
  // The provider is ready, yet the answer for a non-rewarded ad is still no.
  EXPECT_FALSE(ads->HasLoadedAd(false));
  EXPECT_TRUE(ads->HasLoadedAd(true));
}

TEST_F(AdsTest, AFailedLoadIsRetriedThreeSecondsLater) {
  engine::ScopedLogCapture cap;
  provider.FailLoad();
  EXPECT_TRUE(cap->Contains("OnRewardedAdFailedEvent", engine::LogLevel::Warning));
  // The two runs round up to 2.9375 s and 3.1875 s after the failure, one on each side of the 3 s
  // retry.
  Run(2.9);
  EXPECT_EQ(provider.loads, 1);
  Run(0.2);
  EXPECT_EQ(provider.loads, 2);
}

TEST_F(AdsTest, PauseReturnAd) {
  struct Case {
    bool show;
    bool rewarded;
    double away;
    int pings;
  };
  const Case cases[] = {
      {true, true, 10.0, 0},  // exactly SecondsAfterPause: no ad
      {true, true, 10.5, 1},
      {false, true, 60, 0},
      {true, false, 60, 0},  // a non-rewarded request is answered at once and shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    pings = 0;
    ads->bShowAdOnPause = c.show;
    ads->bIsRewardedOnPause = c.rewarded;
    auto& context = Vantora::GameContext::Of(world);
    const auto t0 = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    context.SetUtcClock([t0] { return t0; });
    world.SendPause(true);
    // The clock is swapped between pause and resume, so the time away passes without a world step.
    // Only the difference from t0 counts; the 1000 hours are arbitrary.
    context.SetUtcClock([t0, c] {
      return t0 +
             std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(c.away));
    });
    world.SendPause(false);
    Run(1);
    EXPECT_EQ(pings, c.pings);
    if (c.pings) {
      ASSERT_TRUE(ads->AnalyticsInfo);
      EXPECT_EQ(ads->AnalyticsInfo->Placement, "on_pause");
    }
  }
}

TEST(HouseVideoAdProvider, LoadsAfterItsDelayPlaysRewardsAndCloses) {
  // Writes down the listener calls in order, so one comparison checks both which events came and
  // their sequence.
  struct Recorder : Vantora::AdProviderListener {
    std::vector<std::string> calls;
    void OnSdkInitialized() override { calls.push_back("initialised"); }
    void OnRewardedAdLoaded() override { calls.push_back("loaded"); }
    void OnRewardedAdFailed() override { calls.push_back("load failed"); }
    void OnRewardedAdDisplayed() override { calls.push_back("displayed"); }
    void OnRewardedAdFailedToDisplay() override { calls.push_back("display failed"); }
    void OnRewardedAdReceivedReward() override { calls.push_back("reward"); }
    void OnRewardedAdDismissed() override { calls.push_back("dismissed"); }
  };
  using Fill = Vantora::HouseVideoAdProvider::Fill;
  struct Case {
    Fill fill;
    bool viewer;
    bool closeEarly;
    std::vector<std::string> calls;
  };
  // Without a viewer the clip dismisses itself at its end; with one it waits for Close. Closing
  // before the end leaves out the reward.
  const Case cases[] = {
      {Fill::Always, false, false, {"initialised", "loaded", "displayed", "reward", "dismissed"}},
      {Fill::Always, true, false, {"initialised", "loaded", "displayed", "reward", "dismissed"}},
      {Fill::Always, true, true, {"initialised", "loaded", "displayed", "dismissed"}},
      {Fill::FailToDisplay, false, false, {"initialised", "loaded", "display failed"}},
      {Fill::Never, false, false, {"initialised", "load failed"}},
  };
  for (const Case& c : cases) {
    // Gives each mix of fill, viewer and early close its own number in a failure message.
    SCOPED_TRACE(static_cast<int>(c.fill) * 10 + c.viewer + 2 * c.closeEarly);
    Vantora::HouseVideoAdProvider house({.loadSeconds = 2.f, .fill = c.fill, .videoSeconds = 5.f});
    Recorder r;
    house.SetListener(&r);
    house.AttachViewer(c.viewer);
    int clips = 0;
    house.OnClipStarted.Add([&](const Vantora::HouseVideoAdProvider::Clip& clip) {
      ++clips;
      EXPECT_FLOAT_EQ(clip.duration, 5.f);
    });
    house.Initialize("key");
    house.Update(0.1f);
    house.LoadRewardedAd("unit");
    // 1.5 s of the 2 s load; the 0.5 s below completes it.
    house.Update(1.5f);
    EXPECT_FALSE(house.IsRewardedAdReady("unit"));
    house.Update(0.5f);
    EXPECT_EQ(house.IsRewardedAdReady("unit"), c.fill != Fill::Never);
    // Called even when the load failed: the expected calls then show that nothing more is
    // reported.
    house.ShowRewardedAd("unit");
    if (c.closeEarly) {
      house.Update(2.f);
      EXPECT_NEAR(house.Remaining(), 3.f, 1e-5);
      // CanClose is still false 2 s into the 5 s clip, but Close ends it all the same, as a
      // dismissal without a reward.
      EXPECT_FALSE(house.CanClose());
      house.Close();
    } else {
      house.Update(4.5f);
      EXPECT_FALSE(house.CanClose());
      house.Update(0.5f);
      if (c.viewer && c.fill == Fill::Always) {
        EXPECT_TRUE(house.CanClose());
        house.Close();
      }
    }
    EXPECT_EQ(r.calls, c.calls);
    // A clip starts only when the ad really displays, so a failed load or a failed display counts
    // none.
    EXPECT_EQ(clips, c.fill == Fill::Always ? 1 : 0);
    EXPECT_FALSE(house.IsPlaying());
  }
}

}  // namespace
