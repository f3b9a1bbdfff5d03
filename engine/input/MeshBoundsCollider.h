#pragma once
// The local bounding box of the object's mesh as a hit shape: it follows the mesh as it changes.
// Until a mesh is known (or on an object without one) the explicit `center` and `size` are used.
#include "engine/input/Collider.h"

namespace engine {

class MeshBoundsCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  REFLECT(MeshBoundsCollider, center, size)

  std::optional<float> IntersectRay(const Ray& ray) const override;
  Vec3 WorldCenter() const override;

  // Local box currently in use: the mesh's bounds, or the explicit fields.
  void LocalBox(Vec3& boxCenter, Vec3& boxSize) const;
};

}  // namespace engine
