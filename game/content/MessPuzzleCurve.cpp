#include "game/content/MessPuzzleCurve.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace ShardgramTypeDefs::Settings {

float MessPuzzleCurve::GetMessTime(int LevelNum) const {
  // The rounding steps are part of the curve: the argument in single precision, the wave in double, back to
  // single before the absolute value.
  const float argument = sinFreq * static_cast<float>(LevelNum);
  const double wave = std::sin(static_cast<double>(argument)) * static_cast<double>(sinAmp);
  const float wavePart = std::fabs(static_cast<float>(wave));
  if (linearMOD == 0) {
    engine::Log::Error("MessPuzzleCurve: linearMOD is 0, the mess time uses the wave part only");
    return wavePart;
  }
  // -1 would overflow INT_MIN % -1; the remainder by ±1 is 0 anyway.
  const int32_t remainder = (linearMOD == -1) ? 0 : LevelNum % linearMOD;
  return wavePart + static_cast<float>(remainder);
}

}  // namespace ShardgramTypeDefs::Settings
