#pragma once
// Ray against primitive shapes, in whatever space the caller works in. Results are ray parameters t (hit point
// = origin + t * direction), t >= 0; an origin inside the shape gives t = 0.
#include <optional>

#include "engine/math/MathTypes.h"

namespace engine {

std::optional<float> RayAabb(const Vec3& origin, const Vec3& direction, const Vec3& boxMin, const Vec3& boxMax);
std::optional<float> RaySphere(const Vec3& origin, const Vec3& unitDirection, const Vec3& center, float radius);

// Ray against an axis-aligned box given in the local space of `localToWorld`; returns the world distance
// along the unit world direction. Rotation and non-uniform scale are handled; a degenerate matrix misses.
std::optional<float> RayLocalBox(const Vec3& worldOrigin, const Vec3& worldUnitDirection, const Mat4& localToWorld,
                                 const Vec3& center, const Vec3& size);

}  // namespace engine
