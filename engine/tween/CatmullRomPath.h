#pragma once
// A smooth curve through a list of points (uniform Catmull-Rom; the end tangents mirror the first and
// last segments), sampled into a polyline with `subdivisions` steps per segment. Positions are looked up
// by arc length along that polyline, so a tween along it moves at constant speed, and every control
// point is a sample: the path passes exactly through each of them.
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  CatmullRomPath(const std::vector<Vec3>& points, int subdivisions);

  // The curve between control points a and b = a + 1 at t in [0, 1], before sampling.
  static Vec3 Evaluate(const Vec3& before, const Vec3& a, const Vec3& b, const Vec3& after, float t);

  float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
  // The point `distance` along the polyline, clamped to its ends.
  Vec3 PointAtDistance(float distance) const;
  const std::vector<Vec3>& Samples() const { return samples_; }

 private:
  std::vector<Vec3> samples_;
  std::vector<float> cumulative_;  // length from the start to each sample
};

}  // namespace engine
