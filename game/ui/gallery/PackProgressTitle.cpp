/*
 * Turns a solved count and a need into the plain values of a section's title. Build makes them
 * once and decides whether a title shows at all; Refresh copies that title and updates the count,
 * leaving the container flags alone. Both use SetExplain for the locked or opened state.
 */
#include "game/ui/gallery/PackProgressTitle.h"

#include <algorithm>

#include "game/ui/gallery/PackLockRules.h"

namespace Vantora {

namespace {

// A count below zero means no progress was loaded; it shows as nothing solved.
uint32_t Shown(int64_t solved) { return static_cast<uint32_t>(std::clamp<int64_t>(solved, 0, UINT32_MAX)); }

// Opening is one-way: the locked branch rewrites the remaining count but does not bring back the
// explain line or the locked look.
void SetExplain(PackProgressTitle& title, bool locked, uint32_t solved, uint32_t need) {
  if (locked) {
    title.PuzzlesToUnlock = need > solved ? need - solved : 0;
    return;
  }
  title.ProgressExplainActive = false;
  title.IsOpenedLook = true;
}

}  // namespace

PackProgressTitle PackProgressTitle::Build(int runningIndex, int64_t solvedPuzzles, uint32_t needToUnlock) {
  PackProgressTitle title;
  title.SliderMax = needToUnlock;
  if (runningIndex == 0) {
    title.TitleContainerActive = false;
    title.TitleContainerEmptyActive = true;
    return title;
  }
  const bool locked = PackLockRules::IsLocked(solvedPuzzles, needToUnlock);
  const uint32_t solved = Shown(solvedPuzzles);
  title.TitleContainerEmptyActive = false;
  // With 40 solved of 100 this reads "40/100", and SetExplain leaves 60 to go.
  title.ProgressLabel = std::to_string(solved) + "/" + std::to_string(needToUnlock);
  title.SliderValue = solved;
  SetExplain(title, locked, solved, needToUnlock);
  title.TitleContainerActive = locked;
  return title;
}

PackProgressTitle PackProgressTitle::Refresh(const PackProgressTitle& before, int64_t solvedPuzzles,
                                             uint32_t needToUnlock) {
  PackProgressTitle title = before;
  if (needToUnlock == 0) return title;
  const bool locked = PackLockRules::IsLocked(solvedPuzzles, needToUnlock);
  // 120 solved of 100 shows as "100/100"; Build does not cap, but it hides the title of an open
  // pack.
  const uint32_t shown = std::min(Shown(solvedPuzzles), needToUnlock);
  title.ProgressLabel = std::to_string(shown) + "/" + std::to_string(needToUnlock);
  title.SliderValue = shown;
  SetExplain(title, locked, shown, needToUnlock);
  return title;
}

}  // namespace Vantora
