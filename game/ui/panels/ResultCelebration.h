#pragma once
// What the result panel celebrates after a solve: the stars earned at the difficulty just played and the
// pack's progress ("4/12", solved puzzles of the pack out of its puzzles). Plain values the panel shows.
#include <cstdint>
#include <string>

#include "game/content/PackInfo.h"
#include "game/core/PackProgress.h"

namespace Vantora {

struct ResultCelebration {
  // One star per difficulty level: 1 for the base, 3 for hard.
  int Stars = 1;
  uint32_t PackSolved = 0;
  uint32_t PackTotal = 0;

  // Empty when the pack has no puzzles (nothing to show).
  std::string ProgressText() const;
  // Solved share of the pack, 0..1.
  float ProgressFraction() const;

  // Difficulties above hard count as hard. Only the pack's own puzzles count, so a stored solve of a puzzle
  // the catalogue no longer lists does not push the count past the total. Either record may be absent.
  static ResultCelebration For(uint8_t difficulty, const ShardgramTypeDefs::Puzzles::PackInfo* pack,
                               const ShardgramTypeDefs::UserProfile::PackProgress* progress);
};

}  // namespace Vantora
