/*
 * Checks the state behind a gallery puzzle button without any world or drawing: number label,
 * stars, lock, bonus badge and picture. Each test drives one model through a sequence of calls,
 * and later expectations depend on the earlier ones, so the order within a test matters.
 */
#include "game/ui/gallery/PuzzleButtonModel.h"

#include <gtest/gtest.h>

namespace {

using ShardgramTypeDefs::Puzzles::PuzzleData;
using Vantora::PuzzleButtonModel;

std::shared_ptr<PuzzleData> Puzzle(const std::string& uid) {
  auto p = std::make_shared<PuzzleData>();
  p->puzzleUID = uid;
  p->packUID = "pack_1";
  return p;
}

// The index is zero-based, so 4 reads "5", and -1 stands for a puzzle not solved yet. Difficulty d
// lights d + 1 stars for 0 to 2.
TEST(PuzzleButtonModelTest, StarsFollowTheBestDifficultyAndNeverGoDown) {
  PuzzleButtonModel b(4, Puzzle("p"));
  EXPECT_EQ(b.Difficulty(), -1);
  EXPECT_EQ(b.StarsLit(), 0);
  EXPECT_EQ(b.NumberText(), "5");
  EXPECT_TRUE(b.NumberLabelActive());
  struct Step {
    uint8_t difficulty;
    int stored, stars;
  };
  // One star, then three, then a lower solve keeps three; a difficulty past the stars is stored only.
  const Step steps[] = {{0, 0, 1}, {2, 2, 3}, {1, 2, 3}, {7, 7, 3}};
  // All steps act on the same button. After 2 has lit three stars, a solve at 1 changes neither
  // value, while 7 raises the stored difficulty and leaves the stars at three.
  for (const Step& s : steps) {
    SCOPED_TRACE(int(s.difficulty));
    b.SetSolved(true, s.difficulty, false);
    EXPECT_EQ(b.Difficulty(), s.stored);
    EXPECT_EQ(b.StarsLit(), s.stars);
    EXPECT_FALSE(b.NumberLabelActive());
  }
}

// Stars cannot be judged by the stored difficulty alone: 3 is stored with none lit, yet the lower
// solve at 1 must still light two.
TEST(PuzzleButtonModelTest, DifficultyOutsideTheStarsOnAFreshSolveLightsNone) {
  PuzzleButtonModel b(0, Puzzle("p"));
  b.SetSolved(true, 3, false);
  EXPECT_EQ(b.Difficulty(), 3);
  EXPECT_EQ(b.StarsLit(), 0);
  b.SetSolved(true, 1, false);
  EXPECT_EQ(b.StarsLit(), 2);
}

TEST(PuzzleButtonModelTest, SolvingAgainChangesOnlyTheStars) {
  PuzzleButtonModel b(0, Puzzle("p"));
  b.SetSolved(true, 0, true);
  EXPECT_TRUE(b.IsNew);
  // Taking the new solve uses it up, so the second call returns false.
  EXPECT_TRUE(b.TakeNewSolve());
  EXPECT_FALSE(b.TakeNewSolve());
  b.SetSolved(true, 1, true);  // solved already: not new again
  EXPECT_FALSE(b.IsNew);
  EXPECT_EQ(b.StarsLit(), 2);
}

TEST(PuzzleButtonModelTest, ComingBackIntoViewShowsTheButtonAndCelebratesOnce) {
  PuzzleButtonModel b(2, Puzzle("p"));
  b.SetHide(true);  // its copy flies into the puzzle
  b.SetSolved(true, 0, true);
  // The return value is the cue to celebrate; the same call also clears the hidden state.
  EXPECT_TRUE(b.OnBecameActive());
  EXPECT_FALSE(b.IsHidden);
  EXPECT_FALSE(b.OnBecameActive());
}

// Index -1 gives an empty number. The badge needs both the bonus mark and an unsolved puzzle,
// whereas the bonus mark itself survives solving.
TEST(PuzzleButtonModelTest, NestedPuzzleShowsNoNumberAndTheBadgeUntilSolved) {
  PuzzleButtonModel nested(-1, Puzzle("bonus"));
  nested.SetBonusIcon(true);
  EXPECT_FALSE(nested.NumberLabelActive());
  EXPECT_EQ(nested.NumberText(), "");
  EXPECT_TRUE(nested.IsBonusLevel());
  EXPECT_TRUE(nested.BonusStickerActive());
  nested.SetSolved(true, 0, false);
  EXPECT_FALSE(nested.BonusStickerActive());
  EXPECT_FALSE(nested.NumberLabelActive());
  EXPECT_TRUE(nested.IsBonusLevel());

  // A puzzle of the pack itself never becomes a bonus one by being solved.
  PuzzleButtonModel own(0, Puzzle("own"));
  own.SetSolved(true, 0, false);
  EXPECT_FALSE(own.IsBonusLevel());
  EXPECT_FALSE(own.BonusStickerActive());
}

TEST(PuzzleButtonModelTest, LockAndPicture) {
  PuzzleButtonModel b(0, Puzzle("p"));
  b.SetLock(true);
  EXPECT_FALSE(b.ButtonEnabled());
  EXPECT_TRUE(b.LockStateActive());
  EXPECT_FALSE(b.OpenStateActive());
  b.SetLock(false);
  EXPECT_TRUE(b.ButtonEnabled());
  // A refused call does not use up the single build: the same call succeeds once the puzzle is
  // solved.
  EXPECT_FALSE(b.CreatePuzzleObj());  // unsolved: no picture
  b.SetSolved(true, 0, false);
  EXPECT_TRUE(b.CreatePuzzleObj());
  EXPECT_FALSE(b.CreatePuzzleObj());  // built once
}

}  // namespace
