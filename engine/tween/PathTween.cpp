/*
 * Builds the curve in Begin, when the start position is read, and on each Apply turns eased
 * progress into a distance along it. Begin must precede Apply, which relies on the path having a
 * sample.
 */
#include "engine/tween/PathTween.h"

#include "engine/log/Log.h"

namespace engine {

PathTween::PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, float duration, int subdivisions,
                     const Object* lifetime)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      subdivisions_(subdivisions) {
  SetLifetime(lifetime);
  if (waypoints_.empty()) Log::Warning("Path tween without waypoints stays where it starts");
  if (subdivisions_ < 1) {
    Log::Warning("Path subdivisions " + std::to_string(subdivisions) + " below 1; using 1");
    subdivisions_ = 1;
  }
}

void PathTween::Begin() {
  std::vector<Vec3> points;
  points.reserve(waypoints_.size() + 1);
  // Also keeps the path non-empty without waypoints: one point, length 0.
  points.push_back(getter_());
  points.insert(points.end(), waypoints_.begin(), waypoints_.end());
  path_ = CatmullRomPath(points, subdivisions_);
}

void PathTween::Apply(float, float fraction) {
  if (fraction >= 1.f) {
    setter_(path_.Samples().back());
    return;
  }
  // PointAtDistance clamps, so an overshooting ease rests at the path's end instead of passing it.
  setter_(path_.PointAtDistance(Ease(ease_, fraction) * path_.Length()));
}

}  // namespace engine
