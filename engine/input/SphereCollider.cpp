/*
 * Hit-tests a sphere by taking its centre and radius to world space and passing them to RaySphere.
 */
#include "engine/input/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/RayIntersect.h"

namespace engine {

std::optional<float> SphereCollider::IntersectRay(const Ray& ray) const {
  return RaySphere(ray.origin, ray.direction, WorldCenter(), WorldRadius());
}

Vec3 SphereCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
  // Absolute values keep mirrored objects hittable: scale (1, -3, 2) with radius 0.5 gives 1.5.
  const Vec3 s = glm::abs(GetTransform().LossyScale());
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

}  // namespace engine
