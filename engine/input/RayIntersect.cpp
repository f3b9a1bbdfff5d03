/*
 * Intersects rays with boxes and spheres by solving for the ray parameter t. RayLocalBox moves the
 * ray into the box's space and hands it to RayAabb, so one slab test serves both kinds of box.
 */
#include "engine/input/RayIntersect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::optional<float> RayAabb(const Vec3& origin, const Vec3& direction, const Vec3& boxMin, const Vec3& boxMax) {
  // Starting at 0 drops boxes behind the origin, whose tFar is negative. From z = -5 along +z, a
  // box of ±1 gives t0 = 4 and t1 = 6, so the result is 4.
  float tNear = 0.f;
  float tFar = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    if (std::abs(d) < 1e-12f) {
      // Parallel to this slab: inside it or never.
      if (o < boxMin[axis] || o > boxMax[axis]) return std::nullopt;
      continue;
    }
    float t0 = (boxMin[axis] - o) / d;
    float t1 = (boxMax[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return std::nullopt;
  }
  return tNear;
}

std::optional<float> RaySphere(const Vec3& origin, const Vec3& unitDirection, const Vec3& center, float radius) {
  if (!(radius > 0.f)) return std::nullopt;
  const Vec3 m = origin - center;
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0.f) return 0.f;  // origin inside
  const float b = glm::dot(m, unitDirection);
  if (b > 0.f) return std::nullopt;  // outside and pointing away
  // Holds only for a unit direction. Five units from the centre with radius 1: c = 24, b = -5,
  // disc = 1, so t = 5 - 1 = 4.
  const float disc = b * b - c;
  if (disc < 0.f) return std::nullopt;
  return std::max(0.f, -b - std::sqrt(disc));
}

std::optional<float> RayLocalBox(const Vec3& worldOrigin, const Vec3& worldUnitDirection, const Mat4& localToWorld,
                                 const Vec3& center, const Vec3& size) {
  const float det = glm::determinant(localToWorld);
  // Such a matrix has no usable inverse.
  if (!std::isfinite(det) || std::abs(det) < 1e-20f) return std::nullopt;
  const Mat4 inv = glm::inverse(localToWorld);
  const Vec3 o = Vec3(inv * Vec4(worldOrigin, 1.f));
  // Not normalised: t in local space then equals the world distance along the unit world direction.
  const Vec3 d = Vec3(inv * Vec4(worldUnitDirection, 0.f));
  const Vec3 half = glm::abs(size) * 0.5f;
  return RayAabb(o, d, center - half, center + half);
}

}  // namespace engine
