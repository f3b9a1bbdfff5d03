/*
 * Hands the box to RayLocalBox in local space along with the object's current matrix, so moving
 * the object needs no update here.
 */
#include "engine/input/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/input/RayIntersect.h"

namespace engine {

std::optional<float> BoxCollider::IntersectRay(const Ray& ray) const {
  return RayLocalBox(ray.origin, ray.direction, GetTransform().LocalToWorld(), center, size);
}

Vec3 BoxCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

}  // namespace engine
