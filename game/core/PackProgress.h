#pragma once
// The stored unit of progress: one pack's solved puzzles, in the order of first solve.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/SharedRecordField.h"
#include "game/core/PuzzleProgress.h"

namespace ShardgramTypeDefs::UserProfile {

struct PackProgress {
  std::string packUID;
  std::vector<std::shared_ptr<PuzzleProgress>> puzzles;
  // Rewarded ads watched toward opening this pack when it is a nested one.
  int32_t adsWatched = 0;

  REFLECT(PackProgress, packUID, puzzles, adsWatched)
};

}  // namespace ShardgramTypeDefs::UserProfile
