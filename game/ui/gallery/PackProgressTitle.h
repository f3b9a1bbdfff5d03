#pragma once
// The progress title above a pack section: "solved/need", a slider and the "solve N more" line, or, above the
// first section, an empty spacer. Plain values the section's widgets show.
#include <cstdint>
#include <string>

namespace Vantora {

struct PackProgressTitle {
  bool TitleContainerActive = false;
  bool TitleContainerEmptyActive = false;
  std::string ProgressLabel;
  uint32_t SliderMax = 0;
  uint32_t SliderValue = 0;
  bool ProgressExplainActive = true;
  // {0} of "SID_COMPLETE_TO_PROGRESS": puzzles still to solve. Meaningful while the explain line is active.
  uint32_t PuzzlesToUnlock = 0;
  // The label takes the section's opened colour.
  bool IsOpenedLook = false;

  // The title a section gets when it is built. `runningIndex` is the gallery's level index of the section's
  // first puzzle: 0 means no puzzle precedes it, so it is the first section and shows the spacer instead.
  // A pack already open when built shows no title at all.
  static PackProgressTitle Build(int runningIndex, int64_t solvedPuzzles, uint32_t needToUnlock);
  // The same title after more solves: the count stops at the need, and a title shown when built stays shown
  // in the opened look once the pack unlocks. A need of 0 leaves it as it was.
  static PackProgressTitle Refresh(const PackProgressTitle& before, int64_t solvedPuzzles, uint32_t needToUnlock);
};

}  // namespace Vantora
