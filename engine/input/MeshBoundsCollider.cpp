/*
 * Ray tests and centre queries both get their box from LocalBox, which chooses it afresh on each
 * call, so the two agree on the box in use.
 */
#include "engine/input/MeshBoundsCollider.h"

#include "engine/core/GameObject.h"
#include "engine/input/RayIntersect.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshBoundsCollider::LocalBox(Vec3& boxCenter, Vec3& boxSize) const {
  // A mesh with no vertices counts as no mesh, so the explicit fields still give the object a
  // shape to hit.
  if (const auto* filter = GetComponent<MeshFilter>(); filter && filter->mesh && filter->mesh->VertexCount() > 0) {
    const Bounds& b = filter->mesh->GetBounds();
    boxCenter = b.center;
    boxSize = b.Size();
    return;
  }
  boxCenter = center;
  boxSize = size;
}

std::optional<float> MeshBoundsCollider::IntersectRay(const Ray& ray) const {
  Vec3 c, s;
  LocalBox(c, s);
  return RayLocalBox(ray.origin, ray.direction, GetTransform().LocalToWorld(), c, s);
}

Vec3 MeshBoundsCollider::WorldCenter() const {
  Vec3 c, s;
  LocalBox(c, s);
  return GetTransform().TransformPoint(c);
}

}  // namespace engine
