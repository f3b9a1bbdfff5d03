#pragma once
// The pack catalogue, a data asset referenced by the configuration manager.
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "game/content/PackInfo.h"
#include "game/content/SharedRecordField.h"

namespace ShardgramTypeDefs::Puzzles {

struct PuzzlePacksSO : engine::Asset {
  // Gallery order; entries may be null and are skipped by every reader.
  std::vector<std::shared_ptr<PackInfo>> PacksList;

  REFLECT(PuzzlePacksSO, PacksList)
};

}  // namespace ShardgramTypeDefs::Puzzles
