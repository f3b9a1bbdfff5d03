/*
 * Checks which game events reach the attribution service and which are merely logged: level
 * starts, solved puzzles and finished video ads. The fixture puts a fake service into the world's
 * GameContext, so a test can drive the game or the analytics component and then compare the fake's
 * recorded events in order. Tests that expect events run initAnalytics first; the last test
 * removes the attribution component before that call and expects log lines alone.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/ads/AnalyticsManager.h"
#include "game/core/Game.h"
#include "game/platform/FakeAttributionService.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using Sent = Vantora::FakeAttributionService::Sent;
using Vantora::AnalyticsManager;
using vantora_test::GameTestWorld;

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    Vantora::GameContext::Services services;
    services.prefs = &prefs;
    services.attribution = &attribution;
    world.AddSystem<Vantora::GameContext>(services);
    game = world.CreateObject("Game")->AddComponent<Vantora::Game>();
    analytics = &AnalyticsManager::AddToStartupScene(world, *game);
    // The hook reads the member at each call, so a test can change level between two saves.
    game->Hooks.currentPuzzleIndex = [this] { return level; };
  }

  // prefs and attribution stand before world because members are destroyed in reverse order: the
  // context inside the world holds pointers to both.
  engine::MemoryPrefStore prefs;
  Vantora::FakeAttributionService attribution;
  engine::World world;
  Vantora::Game* game = nullptr;
  AnalyticsManager* analytics = nullptr;
  int level = 0;
};

TEST_F(AnalyticsTest, LevelStartsAreSentOnlyAtTheBaseDifficulty) {
  engine::ScopedLogCapture cap;
  game->Hooks.initAnalytics();
  EXPECT_EQ(attribution.starts, 1);
  EXPECT_TRUE(cap->Contains("the attribution SDK is initialised", engine::LogLevel::Info));
  struct Case {
    int level;
    int difficulty;
    bool sent;
  };
  // Difficulty 0 decides, not the level number: 7 and 12 give two events, while 8 at difficulty 1
  // and 9 at difficulty 2 give none.
  const Case cases[] = {{7, 0, true}, {8, 1, false}, {9, 2, false}, {12, 0, true}};
  for (const Case& c : cases) game->OnLevelStart(c.level, c.difficulty, "uid_" + std::to_string(c.level));
  EXPECT_EQ(attribution.events, (std::vector<Sent>{{"StartLevel", {{"Level", "7"}, {"PuzzleUID", "uid_7"}}},
                                                   {"StartLevel", {{"Level", "12"}, {"PuzzleUID", "uid_12"}}}}));
  EXPECT_TRUE(cap->Contains("Start Level 7 UID = uid_7", engine::LogLevel::Info));
  // A start above the base difficulty is dropped before logging too, not just before sending.
  EXPECT_FALSE(cap->Contains("Start Level 8"));
}

TEST_F(AnalyticsTest, ProgressOnlyForAFirstSolveAtTheBaseDifficulty) {
  game->Hooks.initAnalytics();
  ShardgramTypeDefs::Puzzles::PuzzleData a;
  a.packUID = "pack_0";
  a.puzzleUID = "apple";
  // The copy shares the pack and differs in puzzleUID alone, which is enough to make its save a
  // first solve.
  ShardgramTypeDefs::Puzzles::PuzzleData b = a;
  b.puzzleUID = "fox";
  engine::ScopedLogCapture cap;
  level = 3;
  game->SaveSolvedPuzzle(a, 0);  // first solve: sent
  game->SaveSolvedPuzzle(a, 0);  // replay: nothing
  game->SaveSolvedPuzzle(a, 1);  // a harder replay: nothing
  level = 4;
  game->SaveSolvedPuzzle(b, 2);  // first solve, but at difficulty 2: nothing
  // Four saves leave one event. Its level 3 comes from the currentPuzzleIndex hook, as
  // SaveSolvedPuzzle is given no level.
  EXPECT_EQ(attribution.events, (std::vector<Sent>{{"Progress", {{"Level", "3"}}}}));
  EXPECT_TRUE(cap->Contains("End Level 3 name of apple", engine::LogLevel::Info));
  EXPECT_EQ(cap->Count("End Level"), 1u);
}

TEST_F(AnalyticsTest, RewardedVideosSendTheirPlacementAndOthersOnlyLog) {
  game->Hooks.initAnalytics();
  engine::ScopedLogCapture cap;
  analytics->VideoAdWatched(true, "hint");
  analytics->VideoAdWatched(false, "before_level");
  analytics->VideoAdWatched(true, "on_pause");
  EXPECT_EQ(attribution.events,
            (std::vector<Sent>{{"RV_finish", {{"Placement", "hint"}}}, {"RV_finish", {{"Placement", "on_pause"}}}}));
  EXPECT_EQ(cap->Count("Finished REW"), 2u);
  EXPECT_EQ(cap->Count("Finished INTER"), 1u);
}

TEST_F(AnalyticsTest, WithoutTheWrapperReportsAreOnlyLogged) {
  // This must come before initAnalytics, which looks for the component and logs the error when it
  // is gone.
  world.DestroyImmediate(game->Owner()->GetComponent<Vantora::AttributionComp>());
  engine::ScopedLogCapture cap;
  game->Hooks.initAnalytics();
  EXPECT_TRUE(cap->Contains("the attribution component was not found", engine::LogLevel::Error));
  analytics->LevelStart(1, "apple");
  analytics->EndLevel(1, "apple");
  analytics->VideoAdWatched(true, "hint");
  EXPECT_TRUE(attribution.events.empty());
  EXPECT_EQ(attribution.starts, 0);
  EXPECT_TRUE(cap->Contains("Start Level 1 UID = apple"));
  EXPECT_TRUE(cap->Contains("End Level 1 name of apple"));
}

}  // namespace
