#pragma once
// The drag's arithmetic, apart from pointers and transforms: per-frame turn deltas from pointer travel, the
// axis locks, inertia and the per-axis turn limits. Degrees per frame throughout.
#include <optional>

#include "engine/math/MathTypes.h"
#include "game/puzzle/EDragAxisLock.h"

namespace Vantora {

class DragRules {
 public:
  // Previous pointer world coordinate minus the current one, times the coefficient, capped to ±maxSpeed.
  static float Delta(float previous, float current, float deltaCoef, float maxSpeed);
  static void HandleRotationLock(EDragAxisLock lock, float& deltaX, float& deltaY);
  static void SlowDown(float dumpCoef, float& deltaX, float& deltaY);
  // The rotation to write (as Euler angles) when a limit holds the puzzle back; nothing otherwise.
  // `eulers` are the root's world Euler angles as the engine reports them ([0, 360)).
  static std::optional<engine::Vec3> ClampAxisLimits(const engine::Vec3& eulers, const engine::Vec3& axisLimits);
};

}  // namespace Vantora
