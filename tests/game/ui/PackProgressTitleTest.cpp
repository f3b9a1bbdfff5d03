/*
 * Checks the progress title of a pack section against tables of expected values. Build gives the
 * state in which a section first appears, and Refresh carries that state forward as puzzles are
 * solved. PackLockRules, checked last, decides from the same two numbers, solved and needed,
 * whether a pack is locked or open.
 */
#include "game/ui/gallery/PackProgressTitle.h"

#include <gtest/gtest.h>

#include "game/ui/gallery/PackLockRules.h"

namespace {

using Vantora::PackLockRules;
using Vantora::PackProgressTitle;

// One row of input and expected title. `toUnlock` is compared only when `explain` is true, so its
// value in the other rows has no effect.
struct BuildCase {
  int runningIndex;
  int64_t solved;
  uint32_t need;
  bool title, spacer;
  const char* label;
  uint32_t slider;
  bool explain;
  uint32_t toUnlock;
  bool opened;
};

TEST(PackProgressTitleTest, TitleWhenTheSectionIsBuilt) {
  // Build does not cap the count: 12 solved of 10 gives "12/10" and a slider value of 12. Index 0
  // takes precedence over the numbers, so even a need of 0 gives the spacer and not the opened
  // look.
  const BuildCase cases[] = {
      // The second pack needing 10 with nothing solved.
      {20, 0, 10, true, false, "0/10", 0, true, 10, false},
      {20, 7, 10, true, false, "7/10", 7, true, 3, false},
      {20, 9, 10, true, false, "9/10", 9, true, 1, false},
      // Open already when built: no title and no spacer.
      {20, 10, 10, false, false, "10/10", 10, false, 0, true},
      {20, 12, 10, false, false, "12/10", 12, false, 0, true},
      {5, 0, 0, false, false, "0/0", 0, false, 0, true},
      // No progress loaded counts as nothing solved, and locked.
      {20, -1, 10, true, false, "0/10", 0, true, 10, false},
      // The first section shows the spacer, whatever it needs.
      {0, 0, 10, false, true, "", 0, true, 0, false},
      {0, 5, 0, false, true, "", 0, true, 0, false},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.runningIndex << " solved " << c.solved << " need " << c.need);
    const PackProgressTitle t = PackProgressTitle::Build(c.runningIndex, c.solved, c.need);
    EXPECT_EQ(t.TitleContainerActive, c.title);
    EXPECT_EQ(t.TitleContainerEmptyActive, c.spacer);
    EXPECT_EQ(t.ProgressLabel, c.label);
    EXPECT_EQ(t.SliderMax, c.need);
    EXPECT_EQ(t.SliderValue, c.slider);
    EXPECT_EQ(t.ProgressExplainActive, c.explain);
    if (c.explain) {
      EXPECT_EQ(t.PuzzlesToUnlock, c.toUnlock);
    }
    EXPECT_EQ(t.IsOpenedLook, c.opened);
  }
}

// Unlike Build, Refresh caps the count at the need: 14 solved of 10 gives "10/10" and a slider
// value of 10.
TEST(PackProgressTitleTest, RefreshCountsUpToTheNeedAndKeepsTheTitleInTheOpenedLook) {
  PackProgressTitle t = PackProgressTitle::Build(20, 0, 10);
  struct Step {
    int64_t solved;
    const char* label;
    uint32_t slider;
    bool explain;
    uint32_t toUnlock;
  };
  const Step steps[] = {
      {3, "3/10", 3, true, 7}, {9, "9/10", 9, true, 1}, {10, "10/10", 10, false, 0}, {14, "10/10", 10, false, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.solved);
    // Each result is the input of the next step, as in play, so the rows depend on their order.
    t = PackProgressTitle::Refresh(t, s.solved, 10);
    EXPECT_TRUE(t.TitleContainerActive);  // unlocked during play: the title stays, in the opened look
    EXPECT_EQ(t.ProgressLabel, s.label);
    EXPECT_EQ(t.SliderValue, s.slider);
    EXPECT_EQ(t.ProgressExplainActive, s.explain);
    if (s.explain) {
      EXPECT_EQ(t.PuzzlesToUnlock, s.toUnlock);
    }
    EXPECT_EQ(t.IsOpenedLook, !s.explain);
  }
}

// With a need of 0 there is nothing to count towards, so the 30 solved puzzles must not touch the
// label, the spacer or the look.
TEST(PackProgressTitleTest, RefreshWithoutANeedChangesNothing) {
  const PackProgressTitle before = PackProgressTitle::Build(0, 0, 0);
  const PackProgressTitle after = PackProgressTitle::Refresh(before, 30, 0);
  EXPECT_EQ(after.ProgressLabel, before.ProgressLabel);
  EXPECT_EQ(after.TitleContainerEmptyActive, true);
  EXPECT_EQ(after.IsOpenedLook, before.IsOpenedLook);
}

// A count equal to the need opens the pack. A negative count stays locked even when the need is 0,
// so missing progress never opens anything. Locked and opened are opposites in every row.
TEST(PackLockRulesTest, LocksAndNestedOpening) {
  struct Case {
    int64_t count;
    uint32_t need;
    bool locked, opened;
  };
  const Case cases[] = {{0, 0, false, true},   {-1, 0, true, false},  {9, 10, true, false},
                        {10, 10, false, true}, {11, 10, false, true}, {-5, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " of " << c.need);
    EXPECT_EQ(PackLockRules::IsLocked(c.count, c.need), c.locked);
    EXPECT_EQ(PackLockRules::IsNestedPackOpened(c.count, c.need), c.opened);
  }
}

}  // namespace
