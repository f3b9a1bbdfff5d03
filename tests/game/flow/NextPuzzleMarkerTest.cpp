/*
 * Checks which puzzle and which gallery button get the marker for the next puzzle to play.
 * FindPuzzle is tried with a scripted lookup to pin the order of its questions. FindButton is then
 * run against a started game and a gallery model, with each marked puzzle solved so that the
 * following call has to move on.
 */
#include "game/flow/NextPuzzleMarker.h"

#include <gtest/gtest.h>

#include "tests/game/flow/FlowGameWorld.h"

namespace {

using namespace vantora_test;
using Vantora::NextPuzzleMarker;
using Vantora::PuzzlesGaleryModel;

TEST(NextPuzzleMarkerTest, AsksFreeThenAdThenPremiumPuzzles) {
  struct Case {
    int answerAt;  // the ask that finds a puzzle; 0: none does
    int asks;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{0, 3}}) {
    SCOPED_TRACE(c.answerAt);
    std::vector<std::tuple<bool, bool, bool>> asked;
    // The size is compared after the ask is recorded, so it is the number of the current ask. With
    // answerAt 2 the first ask returns null, the second returns a puzzle and the third never
    // happens. With 0 no ask matches, so all three are made.
    auto found = NextPuzzleMarker::FindPuzzle([&](bool ads, bool premium, bool bonus) {
      asked.emplace_back(ads, premium, bonus);
      return static_cast<int>(asked.size()) == c.answerAt ? std::make_shared<PuzzleData>() : nullptr;
    });
    EXPECT_EQ(found != nullptr, c.answerAt != 0);
    const std::vector<std::tuple<bool, bool, bool>> order = {
        {false, false, true}, {true, false, true}, {false, true, true}};
    using Asks = std::vector<std::tuple<bool, bool, bool>>;
    EXPECT_EQ(asked, Asks(order.begin(), order.begin() + c.asks));
  }
}

TEST(NextPuzzleMarkerTest, MarksTheNextButtonAndNoneWhenNothingIsLeft) {
  FlowGameWorld f({MakePack(
      "pack_0", {{"free0"}, {"ad0", PuzzlePlayConditions::ADS}, {"paid0", PuzzlePlayConditions::PREMIUM}, {"free1"}})});
  PuzzlesGaleryModel gallery;
  gallery.Init(f.game->PackInfoDict(), *f.game->UserProgress(), f.game->NumSolvedPuzzles());
  const char* expected[] = {"free0", "free1", "ad0", "paid0"};
  // Indices into the pack for the names above: both free puzzles come first, although ad0 and
  // paid0 sit between them.
  const int order[] = {0, 3, 1, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i]);
    auto ref = NextPuzzleMarker::FindButton(*f.game, gallery);
    ASSERT_TRUE(ref.has_value());
    EXPECT_EQ(gallery.Button(*ref).PuzzleUID(), expected[i]);
    f.Solve("pack_0", order[i]);
  }
  EXPECT_FALSE(NextPuzzleMarker::FindButton(*f.game, gallery).has_value());
}

// The marker walks the gallery in the order the player sees it: rows top to bottom, an open nested pack's
// rows where the gallery puts them.
TEST(NextPuzzleMarkerTest, FollowsTheGalleryOrderThroughAnOpenNestedPack) {
  // The third pack is nested in the first through the name bonus, so the gallery shows 10 + 3 + 3
  // = 16 buttons.
  FlowGameWorld f({MakePack("pack_0", Numbered("a", 10), 0, "bonus"), MakePack("bonus", Numbered("n", 3), 0, "", true),
                   MakePack("pack_1", Numbered("b", 3))});
  PuzzlesGaleryModel gallery;
  gallery.Init(f.game->PackInfoDict(), *f.game->UserProgress(), f.game->NumSolvedPuzzles());
  std::vector<std::string> seen;
  for (const auto& section : gallery.Sections())
    for (const auto& child : section.Children())
      for (size_t b : child.buttons) seen.push_back(section.Buttons()[b].PuzzleUID());
  ASSERT_EQ(seen.size(), 16u);

  std::vector<std::string> marked;
  // Each solve goes to the game while the gallery is left as it was built. The size check inside
  // stops the loop if a solved puzzle keeps being marked.
  while (auto ref = NextPuzzleMarker::FindButton(*f.game, gallery)) {
    const auto& button = gallery.Button(*ref);
    marked.push_back(button.PuzzleUID());
    f.game->SaveSolvedPuzzle(*button.PuzzleData(), 0);
    ASSERT_LE(marked.size(), seen.size());
  }
  EXPECT_EQ(marked, seen);
}

}  // namespace
