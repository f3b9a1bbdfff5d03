#pragma once
// World point to screen pixels (bottom-left origin) and depth, through the world's main camera; nullopt
// without one. The projection scripted taps on objects use.
#include <optional>

#include "engine/math/MathTypes.h"

namespace engine {

class World;

std::optional<Vec3> MainCameraWorldToScreen(World& world, const Vec3& point);

}  // namespace engine
