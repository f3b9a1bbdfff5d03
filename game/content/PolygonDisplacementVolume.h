#pragma once
#include <cstdint>

namespace ShardgramTypeDefs::Puzzles {

// How a piece's depth depends on its distance from the picture's centre.
enum class PolygonDisplacementVolume : int32_t { CUBE = 0, SPHERE = 1, SPHERE_INVERSE = 2 };

}  // namespace ShardgramTypeDefs::Puzzles
