#pragma once
// The solution rules of one difficulty level.
#include <cstdint>
#include <memory>

#include "engine/core/Reflect.h"
#include "game/content/FloatTriple.h"
#include "game/content/SharedRecordField.h"

namespace ShardgramTypeDefs::Puzzles {

struct PuzzleDifficulty {
  // Equivalent solutions around the view axis; 0 leaves the roll free.
  uint16_t solutionCount = 0;
  float rotationDumpCoef = 0;
  // Null or all zero: the general default precision applies.
  std::shared_ptr<CommonTypes::FloatTriple> solutionPrecision;
  // Null or all zero: the puzzle starts at a random angle.
  std::shared_ptr<CommonTypes::FloatTriple> initialPosition;

  REFLECT(PuzzleDifficulty, solutionCount, rotationDumpCoef, solutionPrecision, initialPosition)
};

}  // namespace ShardgramTypeDefs::Puzzles
