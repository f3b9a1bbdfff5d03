/*
 * Works out how far the pieces roll and whether the puzzle counts as solved. RollAngle damps the
 * roll and passes it through MessOffset while the mess lasts; IsSolveCombination and
 * SolutionProgress look at the root's angles instead and share ClampEulersXY. For those two, a
 * solution count of 0 means that z does not matter.
 */
#include "game/puzzle/SolutionRules.h"

#include <algorithm>
#include <cmath>

namespace Vantora {

// With 6 solutions and a coefficient of 1.1, z = 30 gives 30 * (1 - 1 / 1.1), about 2.7, while z =
// 60 gives 60: the pieces lag, then catch up.
float SolutionRules::RollAngle(const RollInputs& in) {
  const float z = in.z;
  float r = z * (1.f - std::fabs(std::sin(z * in.freqMulDeg2Rad)) / in.rotationDumpCoef);
  if (in.messSolutionAvailable && in.messDeltaAngle <= 0.f) return r;
  return MessOffset(r, z, in.solutionCount, in.messDeltaAngle);
}

float SolutionRules::MessOffset(float roll, float z, uint16_t solutionCount, float messDeltaAngle) {
  if (solutionCount > 0) {
    // Counts above 360 are limited where they are read; never divide by a zero period here either.
    const int period = std::max(1, 360 / static_cast<int>(solutionCount));
    // For 6 solutions period is 60 and half is 30: a roll of 60 becomes 90, while 100 leaves 40
    // and stays.
    const int half = period / 2;
    // C++ % keeps the sign of the dividend, which is the rule for negative rolls too.
    const int k = static_cast<int>(roll) % period;
    if (k <= half) roll += static_cast<float>(half);
    return roll;
  }
  if (roll - z <= messDeltaAngle) roll += messDeltaAngle;
  return roll;
}

engine::Vec3 SolutionRules::ClampEulersXY(engine::Vec3 e) {
  for (float* v : {&e.x, &e.y}) {
    // 350 becomes -10, so a small turn to either side of 0 measures as small.
    if (*v > 180.f) *v -= 360.f;
    if (*v < -180.f) *v += 360.f;
  }
  return e;
}

bool SolutionRules::CheckZAxisSolution(float zRotation, uint16_t solutionCount, float precisionZ) {
  if (solutionCount == 0) return true;
  const float period = 360.f / static_cast<float>(solutionCount);
  return std::fabs(std::fmod(zRotation, period)) < precisionZ;
}

bool SolutionRules::IsSolveCombination(bool messSolutionAvailable, float messDeltaAngle,
                                       const CommonTypes::FloatTriple& precision, uint16_t solutionCount,
                                       const engine::Vec3& eulers) {
  if (!messSolutionAvailable) return false;
  // With a z precision of 10 the mess must be under 5. The negated comparison also rejects NaN.
  if (!(messDeltaAngle < precision.z * 0.5f)) return false;
  const engine::Vec3 e = ClampEulersXY(eulers);
  if (!(std::fabs(e.x) < precision.x)) return false;
  if (!(std::fabs(e.y) < precision.y)) return false;
  return CheckZAxisSolution(e.z, solutionCount, precision.z);
}

float SolutionRules::SolutionProgress(const engine::Vec3& eulers, uint16_t solutionCount) {
  const engine::Vec3 c = ClampEulersXY(eulers);
  const float x = std::fabs(c.x);
  const float y = std::fabs(c.y);
  if (solutionCount > 0) {
    const float period = 360.f / static_cast<float>(solutionCount);
    // For 6 solutions, x = 30, y = 12 and z = 60 give 1 - 42 / 420 = 0.9.
    return 1.f - (x + y + std::fabs(std::fmod(eulers.z, period))) / (period + 360.f);
  }
  return 1.f - (x + y) / 360.f;
}

}  // namespace Vantora
