#pragma once
// One solved puzzle and the difficulty of its latest solve.
#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::UserProfile {

struct PuzzleProgress {
  std::string puzzleUID;
  uint8_t difficulty = 0;

  REFLECT(PuzzleProgress, puzzleUID, difficulty)
};

}  // namespace ShardgramTypeDefs::UserProfile
