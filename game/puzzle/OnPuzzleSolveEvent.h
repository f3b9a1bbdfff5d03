#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "game/content/PuzzleData.h"

namespace Vantora {

// (puzzle record, solved fast, difficulty)
using OnPuzzleSolveEvent = engine::Event<const ShardgramTypeDefs::Puzzles::PuzzleData&, bool, uint8_t>;

}  // namespace Vantora
