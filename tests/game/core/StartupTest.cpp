/*
 * These tests run the startup scene frame by frame against a preference store and check what is
 * stored, logged and called. Building the scene leaves room to set hooks before the first step;
 * stepping then runs assets, interface, locale, analytics and ads in that order. A player without
 * a readable stored profile is next shown the terms panel, if its hook is set, and the rest waits
 * for the accept callback. The last tests pause and resume a started game while moving its clock,
 * to see when an ad is due.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "game/core/GameNotificationsManager.h"
#include "game/core/StartupScene.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace vantora_test;
using Vantora::Game;
using Vantora::GameState;

// Two packs, of which "pack_1" opens after 2 solved puzzles; its puzzle uids are numbered from p0.
std::shared_ptr<PuzzlePacksSO> SmallCatalogue() {
  auto so = std::make_shared<PuzzlePacksSO>();
  so->PacksList = {MakePack("pack_0", {{"apple"}, {"fox"}, {"mushroom"}}), MakePack("pack_1", Numbered("p", 4), 2)};
  return so;
}

// Gives the scene the test world's own preferences, so tests can seed and read them. The world
// owns the returned game, so the reference must not outlive it.
Game& Build(GameTestWorld& w) {
  Vantora::StartupOptions options;
  options.services.prefs = &w.Prefs();
  options.catalogue = SmallCatalogue();
  return Vantora::BuildStartupScene(w.world, std::move(options));
}

TEST(Startup, FirstRunStoresTheProfileAndTheNextRunFindsIt) {
  // Declared outside both blocks: the first world is gone before the second starts, and the store
  // is what carries the profile over.
  engine::MemoryPrefStore store;
  {
    GameTestWorld w(&store);
    engine::ScopedLogCapture cap;
    Game& game = Build(w);
    w.Steps(5);
    EXPECT_TRUE(cap->Contains("You DON'T have user locally", engine::LogLevel::Info));
    EXPECT_EQ(game.CurrentState, GameState::LOADING);
    // No terms hook is set here, so the profile is stored without waiting for an answer.
    EXPECT_EQ(store.GetString("USER_PROFILE_DATA"), R"({"id":0,"password":""})");
    ASSERT_NE(game.ProfileData(), nullptr);
    EXPECT_EQ(game.PackInfoDict().size(), 2u);
  }
  {
    GameTestWorld w(&store);
    // A fresh capture, so the message from the first run cannot upset the check that it is absent
    // now.
    engine::ScopedLogCapture cap;
    Build(w);
    w.Steps(5);
    EXPECT_TRUE(cap->Contains("You have locally user with id = 0", engine::LogLevel::Info));
    EXPECT_FALSE(cap->Contains("You DON'T have user locally"));
  }
}

TEST(Startup, StepsRunInOrderAndTermsHoldTheSecondHalf) {
  GameTestWorld w;
  Game& game = Build(w);
  std::vector<std::string> order;
  engine::Action accept;
  // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so the hook
  // must stay in place until the routine has finished.
  game.Hooks.initializeAssets = [&order]() -> engine::Routine {
    order.push_back("assets");
    co_await engine::NextFrame{};
  };
  game.Hooks.startInterface = [&] { order.push_back("ui"); };
  game.Hooks.initializeLocale = [&] { order.push_back("locale"); };
  game.Hooks.initAnalytics = [&] { order.push_back("analytics"); };
  game.Hooks.initAds = [&] { order.push_back("ads"); };
  game.Hooks.showTermsPolicyPanel = [&](engine::Action onAccept) {
    order.push_back("terms");
    // The callback is kept rather than called, which holds startup at the panel for the checks
    // below.
    accept = std::move(onAccept);
  };
  Vantora::GameNotificationsManager& notifications =
      Vantora::GameNotificationsManager::AddToStartupScene(w.world, game);
  bool mainLoaded = false;
  // Gives the scene switch a target; loading it just sets the flag.
  w.world.RegisterScene("Main", [&](engine::World&) { mainLoaded = true; });

  w.Steps(6);
  EXPECT_EQ(order, (std::vector<std::string>{"assets", "ui", "locale", "analytics", "ads", "terms"}));
  EXPECT_FALSE(w.Prefs().HasKey("USER_PROFILE_DATA"));
  EXPECT_FALSE(mainLoaded);

  ASSERT_TRUE(accept);
  EXPECT_FALSE(notifications.Initialized()) << "the notifications wait for the terms";
  // Accepting lets startup go on, but the remaining work happens in the steps that follow.
  accept();
  w.Steps(3);
  EXPECT_TRUE(notifications.Initialized());
  EXPECT_EQ(w.notifications.defaultChannel, "tallowbrookvantora");
  const std::vector<std::string>& texts = notifications.NotificationTexts;
  // Stops the test on a wrong size, because front() and back() need a list that is not empty.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts.front(), "Look what we have!");
  EXPECT_EQ(texts.back(), "Come back and relax with new puzzles!");
  EXPECT_TRUE(w.Prefs().HasKey("USER_PROFILE_DATA"));
  EXPECT_TRUE(mainLoaded);
  EXPECT_EQ(w.world.ActiveSceneName(), "Main");
  // Game and the configuration survive the scene switch.
  EXPECT_TRUE(Game::Exist());
  EXPECT_TRUE(Vantora::ConfigManager::Exist());
}

TEST(Startup, StoredProfileSkipsTheTermsPanel) {
  GameTestWorld w;
  w.Prefs().SetString("USER_PROFILE_DATA", R"({"id":7,"password":"x"})");
  Game& game = Build(w);
  bool shown = false;
  game.Hooks.showTermsPolicyPanel = [&](engine::Action) { shown = true; };
  engine::ScopedLogCapture cap;
  w.Steps(5);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(cap->Contains("You have locally user with id = 7"));
  // The stored text is left as it was, not replaced by the default profile with id 0.
  EXPECT_EQ(w.Prefs().GetString("USER_PROFILE_DATA"), R"({"id":7,"password":"x"})");
}

TEST(Startup, BrokenStoredProfileCountsAsAbsentAndIsLogged) {
  GameTestWorld w;
  w.Prefs().SetString("USER_PROFILE_DATA", "{not json");
  engine::ScopedLogCapture cap;
  Build(w);
  w.Steps(5);
  // Damage is reported as an error, and startup then goes on as for a first run.
  EXPECT_TRUE(cap->Contains("USER_PROFILE_DATA", engine::LogLevel::Error));
  EXPECT_TRUE(cap->Contains("You DON'T have user locally"));
}

TEST(Startup, LoadsStoredProgressOfCataloguePacksOnly) {
  GameTestWorld w;
  w.Prefs().SetString("pack_1", R"({"packUID":"pack_1","puzzles":[{"puzzleUID":"p0","difficulty":2}],"adsWatched":0})");
  // No pack in the catalogue has this uid, so the record is not loaded and its solved puzzle is
  // not counted below.
  w.Prefs().SetString("gone", R"({"packUID":"gone","puzzles":[{"puzzleUID":"x","difficulty":0}],"adsWatched":0})");
  Game& game = Build(w);
  w.Steps(5);
  ASSERT_NE(game.UserProgress(), nullptr);
  ASSERT_EQ(game.UserProgress()->packs.size(), 1u);
  EXPECT_EQ(game.UserProgress()->packs[0]->packUID, "pack_1");
  EXPECT_EQ(game.NumSolvedPuzzles(), 1);
}

class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = &Build(w);
    game->Hooks.adsSecondsAfterPause = [] { return 30.f; };
    game->Hooks.adsTryShowAdOnPause = [this] { ++ads; };
    w.Steps(5);
  }
  // Moves the clock between pause and resume without stepping the world, so the time away is
  // measured by the clock and not by frames.
  void Away(double seconds) {
    w.world.SendPause(true);
    // The cast is needed because fractional seconds do not convert implicitly to the clock's whole
    // ticks.
    w.utcNow += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    w.world.SendPause(false);
  }
  GameTestWorld w;
  Game* game = nullptr;
  int ads = 0;
};

TEST_F(PauseTest, ResumeWithoutPauseDoesNothing) {
  // There is no earlier pause to measure from, so no ad is due.
  w.world.SendPause(false);
  EXPECT_EQ(ads, 0);
}

TEST_F(PauseTest, ExactlyTheLimitShowsNoAdOneMoreDoes) {
  // The limit from the hook is 30 seconds and must be exceeded: 30.0 shows nothing, 30.5 shows one
  // ad.
  Away(30.0);
  EXPECT_EQ(ads, 0);
  Away(30.5);
  EXPECT_EQ(ads, 1);
}

}  // namespace
