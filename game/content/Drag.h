#pragma once
// Drag-to-rotate tuning.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::Settings {

struct Drag {
  float maxSpeed = 0;   // degrees per frame, cap of each rotation delta
  float deltaCoef = 0;  // degrees per world unit of pointer travel
  uint16_t axisLock = 0;

  REFLECT(Drag, maxSpeed, deltaCoef, axisLock)
};

}  // namespace ShardgramTypeDefs::Settings
