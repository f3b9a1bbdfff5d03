#pragma once
// Three floats: Euler angles in degrees, or per-axis tolerances.
#include "engine/core/Reflect.h"

namespace CommonTypes {

struct FloatTriple {
  float x = 0;
  float y = 0;
  float z = 0;

  FloatTriple() = default;
  FloatTriple(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  FloatTriple(const FloatTriple& other) = default;
  FloatTriple& operator=(const FloatTriple& other) = default;

  REFLECT(FloatTriple, x, y, z)
};

}  // namespace CommonTypes
