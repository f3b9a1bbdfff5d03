#pragma once
// Moves a position along a Catmull-Rom path that starts where the value stands when the tween starts
// and runs through the given waypoints; the eased progress is a share of the path's length.
#include <functional>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace engine {

class PathTween final : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(const Vec3&)>;

  PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, float duration, int subdivisions,
            const Object* lifetime);

  // Available once the tween has started (the start point is read then).
  const CatmullRomPath& Path() const { return path_; }

 private:
  void Begin() override;
  void Apply(float, float fraction) override;

  Getter getter_;
  Setter setter_;
  std::vector<Vec3> waypoints_;
  int subdivisions_;
  CatmullRomPath path_;
};

}  // namespace engine
