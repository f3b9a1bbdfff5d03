#pragma once
// Local positions to world ones with their bounds, shared by a renderer's own geometry and the packed batches so
// both draw exactly the same vertices. Inline: it runs for every vertex of every moved object.
#include <cstddef>

#include "engine/math/MathTypes.h"
#include "engine/render/Bounds.h"

namespace engine {

// Writes `out[i].position` for each of the `n` (at least one) positions and the box around them.
template <class V>
inline void TransformPositions(const Mat4& m, const Vec3* positions, size_t n, V* out, Bounds& bounds) {
  const Vec3 c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]);
  Vec3 lo = c0 * positions[0].x + c1 * positions[0].y + c2 * positions[0].z + c3, hi = lo;
  out[0].position = lo;
  for (size_t i = 1; i < n; ++i) {
    const Vec3& p = positions[i];
    const Vec3 w = c0 * p.x + c1 * p.y + c2 * p.z + c3;
    out[i].position = w;
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
