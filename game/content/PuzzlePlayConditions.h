#pragma once
#include <cstdint>

namespace ShardgramTypeDefs::Puzzles {

// How a pack or puzzle is offered to the player.
enum class PuzzlePlayConditions : uint8_t { NOT_AVAILABLE = 0, FREE = 1, ADS = 2, PREMIUM = 3 };

}  // namespace ShardgramTypeDefs::Puzzles
