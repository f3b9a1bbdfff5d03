/*
 * Pairs an origin with a unit direction, so At() takes a distance.
 */
#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
