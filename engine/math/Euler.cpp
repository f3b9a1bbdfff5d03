#include "engine/math/Euler.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat EulerToQuat(const Vec3& e) {
  // qY * qX * qZ about the unit axes, multiplied out: the axes need no normalising and most products are zero.
  const float hx = e.x * kDeg2Rad * 0.5f, hy = e.y * kDeg2Rad * 0.5f, hz = e.z * kDeg2Rad * 0.5f;
  const float cx = std::cos(hx), sx = std::sin(hx), cy = std::cos(hy), sy = std::sin(hy), cz = std::cos(hz),
              sz = std::sin(hz);
  const float w = cy * cx, x = cy * sx, y = sy * cx, z = -sy * sx;  // qY * qX
  return Quat(w * cz - z * sz, x * cz + y * sz, y * cz - x * sz, w * sz + z * cz);
}

float WrapAngle360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f) r -= 360.f;  // fmod of a tiny negative can round up to 360
  return r;
}

float WrapAngle180(float degrees) {
  float r = WrapAngle360(degrees);
  if (r > 180.f) r -= 360.f;
  return r;
}

float DeltaAngle(float a, float b) { return WrapAngle180(b - a); }

Vec3 QuatToEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  const Mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row]. With R = Ry Rx Rz:
  //   R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x, R(1,0) = cos x sin z, R(1,1) = cos x cos z.
  const double r12 = m[2][1];
  const double sx = std::clamp(-r12, -1.0, 1.0);
  double x, y, z;
  if (std::abs(sx) < 0.9999995) {
    x = std::asin(sx);
    y = std::atan2(static_cast<double>(m[2][0]), static_cast<double>(m[2][2]));
    z = std::atan2(static_cast<double>(m[0][1]), static_cast<double>(m[1][1]));
  } else {
    // Gimbal lock: Z folds into Y; report Z as 0. With z = 0, R(0,0) = cos y and R(2,0) = -sin y.
    x = sx > 0 ? M_PI / 2 : -M_PI / 2;
    z = 0;
    y = std::atan2(-static_cast<double>(m[0][2]), static_cast<double>(m[0][0]));
  }
  constexpr double k = 180.0 / M_PI;
  return {WrapAngle360(static_cast<float>(x * k)), WrapAngle360(static_cast<float>(y * k)),
          WrapAngle360(static_cast<float>(z * k))};
}

}  // namespace engine
