#pragma once
// One puzzle of the catalogue. The catalogue's objects are shared with everyone who reads them.
#include <string>

#include "engine/core/Reflect.h"
#include "game/content/PuzzlePlayConditions.h"

namespace ShardgramTypeDefs::Puzzles {

struct PuzzleData {
  std::string puzzleUID;
  // Overwritten with the owning pack's UID when the catalogue loads.
  std::string packUID;
  PuzzlePlayConditions playCond = PuzzlePlayConditions::NOT_AVAILABLE;
  std::string stickerID;

  REFLECT(PuzzleData, puzzleUID, packUID, playCond, stickerID)
};

}  // namespace ShardgramTypeDefs::Puzzles
