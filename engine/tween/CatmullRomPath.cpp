/*
 * Builds a polyline from Catmull-Rom segments once, together with the running length at each
 * sample, then answers distance queries by binary search and linear interpolation. The two arrays
 * stay parallel, and both are empty when no points are given.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

Vec3 CatmullRomPath::Evaluate(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

CatmullRomPath::CatmullRomPath(const std::vector<Vec3>& points, int subdivisions) {
  if (points.empty()) return;
  subdivisions = std::max(1, subdivisions);
  const size_t n = points.size();
  samples_.reserve((n - 1) * static_cast<size_t>(subdivisions) + 1);
  samples_.push_back(points[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3& a = points[i];
    const Vec3& b = points[i + 1];
    const Vec3 before = i > 0 ? points[i - 1] : 2.f * a - b;
    const Vec3 after = i + 2 < n ? points[i + 2] : 2.f * b - a;
    for (int s = 1; s < subdivisions; ++s)
      samples_.push_back(Evaluate(before, a, b, after, static_cast<float>(s) / static_cast<float>(subdivisions)));
    samples_.push_back(b);  // exact, not evaluated: the path meets its points without rounding
  }
  cumulative_.reserve(samples_.size());
  float length = 0;
  cumulative_.push_back(0);
  for (size_t i = 1; i < samples_.size(); ++i) {
    length += glm::length(samples_[i] - samples_[i - 1]);
    cumulative_.push_back(length);
  }
}

Vec3 CatmullRomPath::PointAtDistance(float distance) const {
  if (samples_.empty()) return Vec3(0);
  // Written as a negation so that NaN also lands on the start.
  if (!(distance > 0.f)) return samples_.front();
  if (distance >= cumulative_.back()) return samples_.back();
  // First sample at or beyond the distance; the segment before it holds the point.
  const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
  // Here i is at least 1, since distance is above cumulative_[0] = 0. With lengths 0, 3, 7 and
  // distance 5, i is 2 and t is (5 - 3) / 4 = 0.5.
  const size_t i = static_cast<size_t>(it - cumulative_.begin());
  const float segment = cumulative_[i] - cumulative_[i - 1];
  const float t = segment > 0.f ? (distance - cumulative_[i - 1]) / segment : 1.f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

}  // namespace engine
