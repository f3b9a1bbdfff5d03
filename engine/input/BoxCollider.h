#pragma once
// An oriented box: `center` and `size` in the object's local space, so it turns and scales with the object.
#include "engine/input/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  REFLECT(BoxCollider, center, size)

  std::optional<float> IntersectRay(const Ray& ray) const override;
  Vec3 WorldCenter() const override;
};

}  // namespace engine
