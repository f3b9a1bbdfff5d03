#pragma once
// When a pack of the gallery is locked and when a nested pack counts as opened.
#include <cstdint>

namespace Vantora {

struct PackLockRules {
  // A top-level pack stays locked while fewer puzzles than it needs are solved; a negative count (no progress
  // loaded) is locked, a need of 0 never is.
  static bool IsLocked(int64_t solvedPuzzles, uint32_t needToUnlock) {
    return solvedPuzzles < static_cast<int64_t>(needToUnlock);
  }
  // A nested pack's puzzles go straight into its parent's section once enough rewarded videos were watched
  // for it; before that the section shows the nested-pack slot.
  static bool IsNestedPackOpened(int64_t adsWatched, uint32_t needToUnlock) {
    return adsWatched >= static_cast<int64_t>(needToUnlock);
  }
};

}  // namespace Vantora
