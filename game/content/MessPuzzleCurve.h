#pragma once
// How long a base-difficulty puzzle holds its solution back, as a function of the solved count.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::Settings {

struct MessPuzzleCurve {
  float sinAmp = 5;
  float sinFreq = 1;
  int32_t linearMOD = 15;
  float messDeltaAngle = 0;

  // |sin(sinFreq * LevelNum) * sinAmp| + LevelNum % linearMOD, in seconds. A linearMOD of 0 is a content
  // error: it is logged and the saw-tooth part is left out.
  float GetMessTime(int LevelNum) const;

  REFLECT(MessPuzzleCurve, sinAmp, sinFreq, linearMOD, messDeltaAngle)
};

}  // namespace ShardgramTypeDefs::Settings
