#pragma once
// A puzzle's own configuration, authored in its object template.
#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/PuzzleDifficulty.h"
#include "game/content/PuzzleSetup.h"
#include "game/content/SharedRecordField.h"

namespace ShardgramTypeDefs::Puzzles {

struct PuzzleConfiguration {
  // Index = difficulty level; a level beyond the list uses entry 0.
  std::vector<std::shared_ptr<PuzzleDifficulty>> difficulties;
  // Null or empty by Constants::IsNull: no depth scatter.
  std::shared_ptr<PuzzleSetup> puzzleSetup;
  // Negative: the mess curve decides.
  float messTime = 0;
  float Scale = 0;

  REFLECT(PuzzleConfiguration, difficulties, puzzleSetup, messTime, Scale)
};

}  // namespace ShardgramTypeDefs::Puzzles
