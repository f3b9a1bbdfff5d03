/*
 * Plain reflected data without logic: a number and two enum choices that stay at zero, AVERAGE and
 * CUBE until something sets them.
 */
#pragma once
// The depth scatter of a puzzle's pieces.
#include "engine/core/Reflect.h"
#include "game/content/PolygonDisplacementRange.h"
#include "game/content/PolygonDisplacementVolume.h"

namespace ShardgramTypeDefs::Puzzles {

struct PuzzleSetup {
  float magicNumber = 0;
  PolygonDisplacementRange polygonDisplacementRange = PolygonDisplacementRange::AVERAGE;
  PolygonDisplacementVolume polygonDisplacementVolume = PolygonDisplacementVolume::CUBE;

  REFLECT(PuzzleSetup, magicNumber, polygonDisplacementRange, polygonDisplacementVolume)
};

}  // namespace ShardgramTypeDefs::Puzzles
