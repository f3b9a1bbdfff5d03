/*
 * Checks how the play button picks its puzzle: Target calls the query it is given with three flags
 * and passes on the puzzle or the null that comes back. The query is a lambda here, so the tests
 * see both its arguments and how often it runs.
 */
#include "game/ui/gallery/MenuPlayButton.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

using ShardgramTypeDefs::Puzzles::PuzzleData;
using Vantora::MenuPlayButton;

TEST(MenuPlayButtonTest, AsksForFreeAndBonusPuzzlesOnly) {
  std::vector<std::tuple<bool, bool, bool>> asked;
  auto puzzle = std::make_shared<PuzzleData>();
  puzzle->puzzleUID = "next";
  auto target = MenuPlayButton::Target([&](bool ads, bool premium, bool bonus) {
    asked.emplace_back(ads, premium, bonus);
    return puzzle;
  });
  EXPECT_EQ(target, puzzle);
  // The single entry also proves a single call, with ads and premium off and bonus on.
  EXPECT_EQ(asked, (std::vector<std::tuple<bool, bool, bool>>{{false, false, true}}));
}

TEST(MenuPlayButtonTest, NothingToPlayIsLoggedAndStartsNothing) {
  engine::ScopedLogCapture log;
  int calls = 0;
  auto target = MenuPlayButton::Target([&](bool, bool, bool) {
    ++calls;
    return std::shared_ptr<PuzzleData>();
  });
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(calls, 1);  // no second try with ad or premium puzzles
  EXPECT_TRUE(log->Contains("There is no next not solved puzzle (we don't include for ads and for premium)",
                            engine::LogLevel::Warning));
  EXPECT_FALSE(MenuPlayButton::IsShown(false));
  EXPECT_TRUE(MenuPlayButton::IsShown(true));
}

}  // namespace
