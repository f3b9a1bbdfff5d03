/*
 * Stateless arithmetic for turning the puzzle: pointer travel becomes a capped turn, a lock may
 * cancel part of it, damping shrinks it after release, and the resulting angles are held within
 * limits. DragAndRotate keeps the deltas between frames and calls these steps.
 */
#include "game/puzzle/DragRules.h"

#include <algorithm>
#include <cmath>

namespace Vantora {
namespace {
float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
}  // namespace

// With a coefficient of 15 and a cap of 20, travel of 0.5 gives 7.5 and travel of 2 gives 20.
// maxSpeed must not be negative, since std::clamp needs its lower bound first.
float DragRules::Delta(float previous, float current, float deltaCoef, float maxSpeed) {
  return std::clamp((previous - current) * deltaCoef, -maxSpeed, maxSpeed);
}

void DragRules::HandleRotationLock(EDragAxisLock lock, float& deltaX, float& deltaY) {
  switch (lock) {
    case EDragAxisLock::XY:
      // Magnitudes less than 10 apart count as diagonal: 12 and 5 both become 5, while 15 and 5
      // both become 0.
      if (deltaX != 0.f && deltaY != 0.f && std::fabs(std::fabs(deltaX) - std::fabs(deltaY)) < 10.f) {
        deltaX = deltaY;
      } else {
        deltaX = 0.f;
        deltaY = 0.f;
      }
      break;
    case EDragAxisLock::Y:
      deltaX = 0.f;
      break;
    case EDragAxisLock::X:
      deltaY = 0.f;
      break;
    case EDragAxisLock::NONE:
      break;
  }
}

void DragRules::SlowDown(float dumpCoef, float& deltaX, float& deltaY) {
  deltaX *= dumpCoef;
  deltaY *= dumpCoef;
}

std::optional<engine::Vec3> DragRules::ClampAxisLimits(const engine::Vec3& eulers, const engine::Vec3& limits) {
  if (limits.x == 0.f && limits.y == 0.f && limits.z == 0.f) return std::nullopt;
  // Maps 350 to -10, so one limit holds on both sides of zero.
  auto reduce = [](float v) { return v > 180.f ? v - 360.f : v; };
  float x = reduce(eulers.x), y = reduce(eulers.y), z = reduce(eulers.z);
  bool clamped = false;
  if (limits.x != 0.f) {
    y = 0.f;
    z = 0.f;
    if (std::fabs(x) > limits.x) {
      x = Sign(x) * limits.x;
      clamped = true;
    }
  }
  if (limits.y != 0.f) {
    x = 0.f;
    z = 0.f;
    if (std::fabs(y) > limits.y) {
      y = Sign(y) * limits.y;
      clamped = true;
    }
  }
  if (limits.z != 0.f) {
    x = 0.f;
    y = 0.f;
    if (std::fabs(z) > limits.z) {
      z = Sign(z) * limits.z;
      clamped = true;
    }
  }
  // The zeroed axes are written only when a limit was exceeded: with limits (30, 0, 0), x = 40
  // gives (30, 0, 0), but x = 20 changes nothing.
  if (!clamped) return std::nullopt;
  return engine::Vec3(x, y, z);
}

}  // namespace Vantora
