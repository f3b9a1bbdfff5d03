#pragma once
#include <cstdint>

namespace Vantora {

// X: no turning about the horizontal axis; Y: none about the vertical one; XY: only diagonal drags turn.
enum class EDragAxisLock : int32_t { NONE = 0, X = 1, Y = 2, XY = 3 };

}  // namespace Vantora
