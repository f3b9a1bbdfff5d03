// What the result panel celebrates: stars by difficulty and the pack's count of its own solved puzzles.
#include "game/ui/panels/ResultCelebration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vantora {
namespace {

using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PuzzleData;
using ShardgramTypeDefs::UserProfile::PackProgress;
using ShardgramTypeDefs::UserProfile::PuzzleProgress;

// Checks the numbers and text the result panel shows for a solved puzzle. Two helpers build a pack
// with puzzles q0, q1 and so on, and a progress record from a list of ids; the table pairs them
// with a difficulty and the expected stars, counts, text and bar fraction. Both helpers use the
// same pack id, so a solve fails to count only because of its puzzle id.
PackInfo Pack(int puzzles) {
  PackInfo pack;
  pack.packUID = "p";
  for (int i = 0; i < puzzles; ++i) {
    auto puzzle = std::make_shared<PuzzleData>();
    puzzle->packUID = "p";
    puzzle->puzzleUID = "q" + std::to_string(i);
    pack.puzzles.push_back(puzzle);
  }
  return pack;
}

// Ids go in as given, repeats and unknown ones included. No flag is set on a record: being in the
// list is what makes a puzzle solved.
PackProgress Solved(const std::vector<std::string>& uids) {
  PackProgress progress;
  progress.packUID = "p";
  for (const std::string& uid : uids) {
    auto p = std::make_shared<PuzzleProgress>();
    p->puzzleUID = uid;
    progress.puzzles.push_back(p);
  }
  return progress;
}

TEST(ResultCelebrationTest, StarsFollowTheDifficultyAndTheCountOnlyThePacksOwnPuzzles) {
  struct Case {
    const char* name;
    uint8_t difficulty;
    int packPuzzles;  // -1: no pack record
    std::vector<std::string> solved;
    // False passes a null progress pointer, which is a different input from a record with an empty
    // list.
    bool hasProgress;
    int stars;
    uint32_t solvedShown;
    uint32_t total;
    std::string text;
    float fraction;
  };
  // Stars are the difficulty plus one, held at 3, so 7 still gives 3. In the stale case q0, gone
  // and q0 meet a pack of q0 and q1: one distinct match, hence 1/2 and 0.5. With a total of 0 the
  // text is empty and the fraction 0, so nothing is divided by zero.
  const Case cases[] = {
      {"base, fourth of twelve", 0, 12, {"q0", "q1", "q2", "q3"}, true, 1, 4, 12, "4/12", 4.f / 12},
      {"normal", 1, 12, {"q0"}, true, 2, 1, 12, "1/12", 1.f / 12},
      {"hard", 2, 3, {"q0", "q1", "q2"}, true, 3, 3, 3, "3/3", 1.f},
      {"a value past hard counts as hard", 7, 3, {"q0"}, true, 3, 1, 3, "1/3", 1.f / 3},
      {"a stale solve and a repeat do not count", 0, 2, {"q0", "gone", "q0"}, true, 1, 1, 2, "1/2", 0.5f},
      {"no progress record yet", 0, 5, {}, false, 1, 0, 5, "0/5", 0.f},
      {"no pack record: nothing to show", 1, -1, {"q0"}, true, 2, 0, 0, "", 0.f},
      {"an empty pack", 0, 0, {}, true, 1, 0, 0, "", 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The -1 marker is raised to 0 only to keep the loop count sensible; the call below then
    // passes null instead of this pack.
    const PackInfo pack = Pack(std::max(c.packPuzzles, 0));
    const PackProgress progress = Solved(c.solved);
    const ResultCelebration r =
        ResultCelebration::For(c.difficulty, c.packPuzzles < 0 ? nullptr : &pack, c.hasProgress ? &progress : nullptr);
    EXPECT_EQ(r.Stars, c.stars);
    EXPECT_EQ(r.PackSolved, c.solvedShown);
    EXPECT_EQ(r.PackTotal, c.total);
    EXPECT_EQ(r.ProgressText(), c.text);
    EXPECT_FLOAT_EQ(r.ProgressFraction(), c.fraction);
  }
}

}  // namespace
}  // namespace Vantora
