/*
 * Converts a box between centre form and corner form and tests points against it.
 */
#pragma once
// Axis-aligned box by centre and half size.
#include <algorithm>

#include "engine/math/MathTypes.h"

namespace engine {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.f; }
  // Corners 2 and 6 on an axis give centre 4 and extent 2.
  static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  bool Contains(const Vec3& p) const {
    // Distance from the centre per axis; points on a face count as inside.
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
