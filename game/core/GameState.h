#pragma once
#include <cstdint>

namespace Vantora {

// The game's coarse mode.
enum class GameState : int32_t { LOADING = 0, MENU = 1, PUZZLE = 2, RESULT = 3 };

}  // namespace Vantora
