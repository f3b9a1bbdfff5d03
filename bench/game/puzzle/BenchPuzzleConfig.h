#pragma once
// The puzzle set-up both puzzle benchmarks play: four solutions, no mess time, a damped roll.
#include <memory>

#include "game/content/PuzzleConfiguration.h"

namespace Vantora {

inline ShardgramTypeDefs::Puzzles::PuzzleConfiguration BenchPuzzleConfig(float scale) {
  ShardgramTypeDefs::Puzzles::PuzzleConfiguration c;
  auto d = std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleDifficulty>();
  d->solutionCount = 4;
  d->rotationDumpCoef = 1.5f;
  d->solutionPrecision = std::make_shared<CommonTypes::FloatTriple>(5, 5, 10);
  d->initialPosition = std::make_shared<CommonTypes::FloatTriple>(40, 60, 0);
  c.difficulties = {d};
  c.messTime = 0;
  c.Scale = scale;
  return c;
}

}  // namespace Vantora
