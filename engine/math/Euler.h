#pragma once
// Euler angles in degrees. Convention: a rotation is applied about Z first, then X, then Y
// (q = qY * qX * qZ). Decomposition returns each angle in [0, 360) with X within ±90 degrees,
// i.e. X reported as 0..90 or 270..360.
#include "engine/math/MathTypes.h"

namespace engine {

Quat EulerToQuat(const Vec3& eulerDegrees);
Vec3 QuatToEuler(const Quat& q);

// Wraps any angle into [0, 360).
float WrapAngle360(float degrees);
// Wraps any angle into (-180, 180].
float WrapAngle180(float degrees);
// Shortest signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// Rotation about an axis (degrees); the axis need not be normalised.
Quat AngleAxis(float degrees, const Vec3& axis);

}  // namespace engine
