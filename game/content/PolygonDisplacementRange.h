#pragma once
#include <cstdint>

namespace ShardgramTypeDefs::Puzzles {

// How the largest depth of the scatter is derived from the picture's size.
enum class PolygonDisplacementRange : int32_t { AVERAGE = 0, MIN = 1, MAX = 2 };

}  // namespace ShardgramTypeDefs::Puzzles
