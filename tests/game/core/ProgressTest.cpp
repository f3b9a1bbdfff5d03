/*
 * These tests check how solved puzzles are recorded, stored and used to choose the next one. A
 * configuration with a catalogue made in code is created first, then the game, and a few frames
 * are stepped so that loading finishes before anything is asked. Solving goes through
 * SaveSolvedPuzzle, which updates the progress in memory and rewrites the pack's JSON in the
 * preferences under the pack's uid. One group of tests seeds that JSON before the game starts, to
 * see how damaged records are read and kept aside. The rest walk the catalogue with different
 * flags, thresholds and nested packs.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "game/core/SaveController.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace vantora_test;
using ShardgramTypeDefs::Puzzles::ShardgramInfo;
using Vantora::Game;

// A started game over a catalogue made in code, with its configuration loaded.
class ProgressTest : public ::testing::Test {
 protected:
  // Has to run before the other helpers, which reach the configuration and the game it creates.
  // The analytics hook is set before the first step and collects the uid of each reported puzzle.
  void Start(std::vector<std::shared_ptr<PackInfo>> packs) {
    auto* config = w.world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
    config->PackData = std::make_shared<PuzzlePacksSO>();
    config->PackData->PacksList = std::move(packs);
    game = w.world.CreateObject("Game")->AddComponent<Game>();
    game->ConfigManager = config;
    game->Hooks.analyticsEndLevel = [this](int, const std::string& uid) { endLevels.push_back(uid); };
    w.Steps(5);
  }
  // Finds a puzzle by its position in the pack, not by its uid. Note that the lookup takes the
  // index before the pack.
  std::shared_ptr<PuzzleData> Puzzle(const std::string& pack, int index) {
    return Vantora::ConfigManager::Instance()->GetPuzzleByID(index, pack);
  }
  // The lookup is dereferenced directly, so the pack and index must exist in the catalogue given
  // to Start.
  void Solve(const std::string& pack, int index, uint8_t difficulty = 0) {
    game->SaveSolvedPuzzle(*Puzzle(pack, index), difficulty);
  }
  // Turns the answer into "pack/puzzle", or "none" for null, so that one comparison covers both
  // uids. The defaults allow nested bonus puzzles but not those that need ads or premium.
  std::string Next(const ShardgramInfo* current, bool ads = false, bool premium = false, bool bonus = true) {
    auto p = game->GetNextNotSolvedPuzzle(current, ads, premium, bonus);
    return p ? p->packUID + "/" + p->puzzleUID : "none";
  }

  GameTestWorld w;
  Game* game = nullptr;
  std::vector<std::string> endLevels;
};

TEST_F(ProgressTest, StoredPackFormatIsByteExact) {
  Start({MakePack("pack_0", {{"apple"}, {"fox"}})});
  Solve("pack_0", 1);
  // Compared as text, so field order and the absence of spaces are part of the format.
  EXPECT_EQ(w.Prefs().GetString("pack_0"),
            R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"fox","difficulty":0}],"adsWatched":0})");
}

TEST_F(ProgressTest, ReplayKeepsOneRecordAndCountsOnce) {
  Start({MakePack("pack_0", {{"apple"}, {"fox"}})});
  EXPECT_EQ(game->NumSolvedPuzzles(), 0);
  Solve("pack_0", 0, 0);
  Solve("pack_0", 0, 2);
  // The last difficulty wins, not the highest: 0, then 2, then 1 leaves 1 in the record.
  Solve("pack_0", 0, 1);
  EXPECT_EQ(game->NumSolvedPuzzles(), 1);
  EXPECT_EQ(endLevels, std::vector<std::string>{"apple"});
  EXPECT_EQ(w.Prefs().GetString("pack_0"),
            R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":1}],"adsWatched":0})");
}

TEST_F(ProgressTest, FirstSolveAtHardDifficultyCountsButReportsNothing) {
  Start({MakePack("pack_0", {{"apple"}})});
  Solve("pack_0", 0, 2);
  EXPECT_EQ(game->NumSolvedPuzzles(), 1);
  // The count and the report are separate: a first solve at difficulty 2 is recorded, but the
  // end-level hook stays silent. In the replay test above the first solve was at 0 and was
  // reported.
  EXPECT_TRUE(endLevels.empty());
  EXPECT_NE(game->GetPuzzleProgress(*Puzzle("pack_0", 0)), nullptr);
}

// Starts a game over `stored` under "pack_0" in a catalogue of apple and fox.
struct StoredPackGame {
  explicit StoredPackGame(const std::string& stored) {
    // The text must be in the preferences before the game exists, because it is read while the
    // game starts.
    w.Prefs().SetString("pack_0", stored);
    config = w.world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
    config->PackData = std::make_shared<PuzzlePacksSO>();
    config->PackData->PacksList = {MakePack("pack_0", {{"apple"}, {"fox"}})};
    game = w.world.CreateObject("Game")->AddComponent<Game>();
    game->ConfigManager = config;
    w.Steps(5);
  }
  GameTestWorld w;
  Vantora::ConfigManager* config = nullptr;
  Game* game = nullptr;
};

TEST_F(ProgressTest, UnreadableStoredPackIsKeptAsideBeforeTheNextSolveRewritesIt) {
  // Broken syntax, valid JSON that is not an object, a number beyond the range of a double and
  // very deep nesting are treated alike: the whole record counts as unreadable.
  for (const char* stored : {"{oops", "[1,2]", "\"text\"", "1e999",
                             "{\"a\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}"}) {
    SCOPED_TRACE(stored);
    // Made before the game, since the error is written during loading.
    engine::ScopedLogCapture cap;
    StoredPackGame g(stored);
    EXPECT_TRUE(cap->Contains("\"pack_0\" cannot be read", engine::LogLevel::Error));
    EXPECT_TRUE(g.game->UserProgress()->packs.empty());
    EXPECT_EQ(g.w.Prefs().GetString("pack_0.unreadable"), stored) << "kept aside at load";
    // This overwrites "pack_0", so the copy made at load is now the one place where the old text
    // survives.
    g.game->SaveSolvedPuzzle(*g.config->GetPuzzleByID(0, "pack_0"), 0);
    EXPECT_EQ(g.w.Prefs().GetString("pack_0"),
              R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":0}],"adsWatched":0})");
    EXPECT_EQ(g.w.Prefs().GetString("pack_0.unreadable"), stored);
  }
}

// One bad field or entry never costs the rest of the record: it takes its default (or is left out) with an
// error line, and the next solve writes back everything that was readable.
TEST_F(ProgressTest, StoredPackIsReadFieldByField) {
  // One damaged record: the text stored, a word the error line must contain, and the exact text
  // expected once fox is solved at difficulty 0.
  struct Case {
    const char* stored;
    const char* errorMentions;
    const char* afterSolvingFox;
  };
  // Values are not converted or clamped. The text "2" is no number, 300 and -1 do not fit a byte,
  // and 4294967296 is 2^32, too large for 32 bits, so those fields become 0. In the third record
  // the entries 7 and "x" are dropped, with the error naming index 1, while fox stays and goes
  // from 2 to 0 through the solve. A missing or wrong packUID is restored as "pack_0".
  const Case cases[] = {
      {R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":1}],"adsWatched":"2"})", "adsWatched",
       R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":1},{"puzzleUID":"fox","difficulty":0}],"adsWatched":0})"},
      {R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":300}],"adsWatched":3})", "difficulty",
       R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":0},{"puzzleUID":"fox","difficulty":0}],"adsWatched":3})"},
      {R"({"puzzles":[{"puzzleUID":"apple","difficulty":2},7,"x",{"puzzleUID":"fox","difficulty":2}],"adsWatched":1})",
       "[1]",
       R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":2},{"puzzleUID":"fox","difficulty":0}],"adsWatched":1})"},
      {R"({"packUID":5,"puzzles":[{"puzzleUID":"apple","difficulty":-1}],"adsWatched":4294967296})", "adsWatched",
       R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":0},{"puzzleUID":"fox","difficulty":0}],"adsWatched":0})"},
      {R"({"packUID":"pack_0","puzzles":"no","adsWatched":1e300})", "puzzles",
       R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"fox","difficulty":0}],"adsWatched":0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::ScopedLogCapture cap;
    StoredPackGame g(c.stored);
    EXPECT_TRUE(cap->Contains(c.errorMentions, engine::LogLevel::Error));
    // The damaged record still counts as loaded, unlike an unreadable one, which leaves the list
    // empty.
    ASSERT_EQ(g.game->UserProgress()->packs.size(), 1u);
    EXPECT_EQ(g.w.Prefs().GetString("pack_0.unreadable"), c.stored) << "the original is kept aside";
    g.game->SaveSolvedPuzzle(*g.config->GetPuzzleByID(1, "pack_0"), 0);
    EXPECT_EQ(g.w.Prefs().GetString("pack_0"), c.afterSolvingFox);
  }
}

TEST_F(ProgressTest, CleanStoredPackLeavesNothingAside) {
  // Both values are unusual but fit their types: 255 is the largest byte, and a negative ad count
  // is accepted. Neither is treated as damage, so no copy is made.
  StoredPackGame g(R"({"packUID":"pack_0","puzzles":[{"puzzleUID":"apple","difficulty":255}],"adsWatched":-3})");
  ASSERT_EQ(g.game->UserProgress()->packs.size(), 1u);
  EXPECT_EQ(g.game->UserProgress()->packs[0]->puzzles.at(0)->difficulty, 255);
  EXPECT_EQ(g.game->UserProgress()->packs[0]->adsWatched, -3);
  EXPECT_FALSE(g.w.Prefs().HasKey("pack_0.unreadable"));
}

TEST_F(ProgressTest, SolvedAmountSumsEveryPack) {
  Start({MakePack("a", Numbered("a", 3)), MakePack("b", Numbered("b", 3))});
  Solve("a", 0);
  Solve("b", 2);
  Solve("b", 1);
  EXPECT_EQ(game->UserProgress()->GetSolvedAmount(), 3);
  EXPECT_EQ(game->NumSolvedPuzzles(), 3);
}

TEST_F(ProgressTest, NextPuzzleWalksCatalogueOrderAndSkipsSolved) {
  Start({MakePack("a", Numbered("a", 2)), MakePack("b", Numbered("b", 2))});
  EXPECT_EQ(Next(nullptr), "a/a0");
  Solve("a", 0);
  EXPECT_EQ(Next(nullptr), "a/a1");
  Solve("a", 1);
  EXPECT_EQ(Next(nullptr), "b/b0");
}

TEST_F(ProgressTest, NextPuzzleFlagsSelectPlayConditions) {
  using C = PuzzlePlayConditions;
  // The order matters: with both flags set, the ads puzzle at index 1 is found before the premium
  // one at index 2 and the free one at index 3.
  Start({MakePack("a", {{"na", C::NOT_AVAILABLE}, {"ad", C::ADS}, {"pr", C::PREMIUM}, {"free", C::FREE}})});
  struct Case {
    bool ads, premium;
    const char* expected;
  };
  for (const Case c :
       {Case{false, false, "a/free"}, Case{true, false, "a/ad"}, Case{false, true, "a/pr"}, Case{true, true, "a/ad"}}) {
    SCOPED_TRACE(std::to_string(c.ads) + std::to_string(c.premium));
    EXPECT_EQ(Next(nullptr, c.ads, c.premium), c.expected);
  }
  Solve("a", 3);
  EXPECT_EQ(Next(nullptr), "none");  // ADS and PREMIUM remain, but need their flags
}

TEST_F(ProgressTest, NextPuzzleStartsAfterTheCurrentOneWithoutWrapping) {
  Start({MakePack("a", Numbered("a", 3)), MakePack("b", Numbered("b", 2))});
  // Nothing is solved in this test, so whatever is passed over is passed over because of its
  // position alone.
  ShardgramInfo current{"a", "a1"};
  EXPECT_EQ(Next(&current), "a/a2");
  current = {"b", "b1"};
  EXPECT_EQ(Next(&current), "none");  // a0 is unsolved but lies before the current pack
  current = {"b", "b0"};
  EXPECT_EQ(Next(&current), "b/b1");
  current = {"a", "missing"};
  EXPECT_EQ(Next(&current), "none");  // the current puzzle is never found, so nothing is reached
}

TEST_F(ProgressTest, NextPuzzleLockThresholds) {
  // The third argument is the number of solved puzzles that opens a pack, counted over the whole
  // catalogue: 2 for "eq" and 3 for "gt".
  Start({MakePack("a", Numbered("a", 2)), MakePack("eq", Numbered("e", 1), 2), MakePack("gt", Numbered("g", 1), 3),
         MakePack("hidden", Numbered("h", 1), 0, "", false, PuzzlePlayConditions::NOT_AVAILABLE)});
  Solve("a", 0);
  Solve("a", 1);
  // Two solved meets a threshold of 2, so reaching the number is enough.
  EXPECT_EQ(Next(nullptr), "eq/e0");
  Solve("eq", 0);
  EXPECT_EQ(Next(nullptr), "gt/g0");  // 3 solved now equals its threshold
  Solve("gt", 0);
  EXPECT_EQ(Next(nullptr), "none");  // the unavailable pack is never searched
}

TEST_F(ProgressTest, LockedPackSkipsItsNestedPuzzlesToo) {
  // Pack "p" needs 5 solved puzzles and there is 1. Its nested pack "n" asks for 0 ads and gets a
  // record below, so the parent's lock is what keeps its puzzles out.
  Start({MakePack("a", Numbered("a", 1)), MakePack("p", Numbered("p", 4), 5, "n"),
         MakePack("n", Numbered("n", 2), 0, "", true)});
  Solve("a", 0);
  game->UserProgress()->packs.push_back(std::make_shared<ShardgramTypeDefs::UserProfile::PackProgress>());
  game->UserProgress()->packs.back()->packUID = "n";
  EXPECT_EQ(Next(nullptr), "none");
}

// A parent pack's size and where its nested puzzles are expected to start.
struct NestedCase {
  int parentCount;
  int expectedPosition;  // index within the candidates where the nested puzzles begin
};

class NestedInsertionTest : public ProgressTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedInsertionTest, NestedPuzzlesComeAfterTheFirstQuarterTimesTwo) {
  const NestedCase c = GetParam();
  // For a nested pack the third argument is the number of ads to watch, not of puzzles to solve.
  // The record below meets it with adsWatched 1.
  Start({MakePack("p", Numbered("p", c.parentCount), 0, "n"), MakePack("n", Numbered("n", 2), 1, "", true)});
  auto record = std::make_shared<ShardgramTypeDefs::UserProfile::PackProgress>();
  record->packUID = "n";
  record->adsWatched = 1;
  game->UserProgress()->packs.push_back(record);
  // With the parent puzzles before the insertion point solved, the first open candidate is the
  // nested one. Were the nested puzzles placed later, a parent puzzle would be answered first.
  for (int i = 0; i < c.expectedPosition; ++i) Solve("p", i);
  EXPECT_EQ(Next(nullptr), "n/n0");
  // The walk after the current nested puzzle goes on through the candidates in order.
  ShardgramInfo current{"n", "n1"};
  // n1 is the last nested puzzle, so the walk returns to the parent. With 10 parent puzzles that
  // gives p4; n0 is still unsolved but lies behind.
  EXPECT_EQ(Next(&current), c.expectedPosition < c.parentCount ? "p/p" + std::to_string(c.expectedPosition) : "none");
}

// The division drops its remainder before doubling: 10 / 4 = 2 gives 4, not 5, and 12 gives 6. A
// pack of 3 has a quarter of 0, so its nested puzzles come first.
INSTANTIATE_TEST_SUITE_P(Positions, NestedInsertionTest,
                         ::testing::Values(NestedCase{10, 4}, NestedCase{12, 6}, NestedCase{3, 0}, NestedCase{4, 2}));

TEST_F(ProgressTest, NestedPuzzlesNeedBonusFlagAndEnoughAds) {
  Start({MakePack("p", Numbered("p", 1), 0, "n"), MakePack("n", Numbered("n", 1), 2, "", true)});
  Solve("p", 0);
  EXPECT_EQ(Next(nullptr), "none");  // no record for the nested pack
  auto record = std::make_shared<ShardgramTypeDefs::UserProfile::PackProgress>();
  record->packUID = "n";
  record->adsWatched = 1;
  // The list shares this record, so the later changes to adsWatched take effect without saving or
  // reloading.
  game->UserProgress()->packs.push_back(record);
  EXPECT_EQ(Next(nullptr), "none");  // 1 < 2
  record->adsWatched = 2;
  EXPECT_EQ(Next(nullptr), "n/n0");
  // The ads are sufficient here, so the bonus flag alone shuts the nested puzzle out.
  EXPECT_EQ(Next(nullptr, false, false, false), "none");
  record->adsWatched = -1;
  EXPECT_EQ(Next(nullptr), "none");
}

TEST_F(ProgressTest, CurrentNestedPuzzleReachesItsParentPack) {
  Start({MakePack("x", Numbered("x", 1)), MakePack("p", Numbered("p", 2), 0, "n"),
         MakePack("n", Numbered("n", 1), 0, "", true)});
  // The current puzzle names the nested pack but has a uid from the parent. The walk still finds
  // p0 in "p" and goes on to p1, leaving out x0, which is unsolved but lies in an earlier pack.
  ShardgramInfo current{"n", "p0"};
  EXPECT_EQ(Next(&current, false, false, false), "p/p1");
}

TEST_F(ProgressTest, EmptyCatalogueGivesNone) {
  Start({});
  EXPECT_EQ(Next(nullptr), "none");
}

TEST_F(ProgressTest, PuzzleProgressLookups) {
  Start({MakePack("a", Numbered("a", 2))});
  // A missing pack record is accepted and gives null, the same answer as for an unsolved puzzle.
  EXPECT_EQ(Game::GetPuzzleProgressFromPack(nullptr, "a0"), nullptr);
  EXPECT_EQ(game->GetPuzzleProgress(*Puzzle("a", 0)), nullptr);
  Solve("a", 1, 1);
  auto p = game->GetPuzzleProgress(*Puzzle("a", 1));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->difficulty, 1);
}

}  // namespace
