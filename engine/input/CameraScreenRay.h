#pragma once
// The usual screen ray of the pointer: from the world's main camera through the pixel. (PhysicsRaycaster's
// ForMainCamera is defined next to it, so only users of the camera pull in the renderer.)
#include <optional>

#include "engine/math/Ray.h"

namespace engine {

class World;

std::optional<Ray> MainCameraScreenRay(World& world, const Vec2& pixel);

}  // namespace engine
