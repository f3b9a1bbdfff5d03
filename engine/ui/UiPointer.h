#pragma once
// Screen pixels to an element's own space (through its canvas: flat or in perspective).
#include <optional>

#include "engine/math/MathTypes.h"

namespace engine {

class RectTransform;

// The point of the element's plane under `screen`, in its own units (origin at its pivot); nullopt when the
// element is in no canvas or seen edge-on.
std::optional<Vec2> ScreenToLocal(const RectTransform& rt, const Vec2& screen);

}  // namespace engine
