#pragma once
// A sphere: `center` in local space, `radius` scaled by the largest axis of the object's world scale
// (a non-uniformly scaled sphere stays a sphere, as a hit shape should).
#include "engine/input/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  REFLECT(SphereCollider, center, radius)

  std::optional<float> IntersectRay(const Ray& ray) const override;
  Vec3 WorldCenter() const override;
  float WorldRadius() const;
};

}  // namespace engine
