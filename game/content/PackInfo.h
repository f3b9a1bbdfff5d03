#pragma once
// One pack of the catalogue: its puzzles in display order and its unlock rule.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/PuzzleData.h"
#include "game/content/PuzzlePlayConditions.h"
#include "game/content/SharedRecordField.h"

namespace ShardgramTypeDefs::Puzzles {

struct PackInfo {
  std::string packUID;
  bool isNested = false;
  PuzzlePlayConditions playCond = PuzzlePlayConditions::NOT_AVAILABLE;
  // Top-level pack: solved puzzles needed to open it. Nested pack: ads watched needed to open it.
  uint32_t needToUnlock = 0;
  std::vector<std::shared_ptr<PuzzleData>> puzzles;
  std::string nestedPack;
  std::string background;

  REFLECT(PackInfo, packUID, isNested, playCond, needToUnlock, puzzles, nestedPack, background)
};

}  // namespace ShardgramTypeDefs::Puzzles
