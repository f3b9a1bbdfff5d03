#pragma once
// The numeric heart of a puzzle: the pieces' roll about the view axis, the mess offset, the solution test
// and the progress toward a solution. Pure functions of their inputs, so the controller and its tests share
// them. All angles are degrees; Euler angles are the engine's (each in [0, 360), Z then X then Y).
#include <cstdint>

#include "engine/math/MathTypes.h"
#include "game/content/FloatTriple.h"

namespace Vantora {

struct RollInputs {
  float z = 0;               // Euler Z of the puzzle root's world rotation
  float freqMulDeg2Rad = 0;  // solutionCount / 2 in radians per degree; 0 while the roll is not damped
  float rotationDumpCoef = 1.1f;
  uint16_t solutionCount = 0;
  bool messSolutionAvailable = false;
  float messDeltaAngle = 0;
};

class SolutionRules {
 public:
  // Degrees to radians as the controller has always multiplied it (single precision).
  static constexpr float kDeg2Rad = 0.017453292f;

  // Damped roll plus, while the mess lasts, the mess offset.
  static float RollAngle(const RollInputs& in);
  // Half a period out of line at every solving angle (n > 0), or the mess angle added (n = 0).
  static float MessOffset(float roll, float z, uint16_t solutionCount, float messDeltaAngle);

  // X and Y into [-180, 180]; Z unchanged.
  static engine::Vec3 ClampEulersXY(engine::Vec3 eulers);
  static bool CheckZAxisSolution(float zRotation, uint16_t solutionCount, float precisionZ);
  // The full test, in its order; every comparison strict.
  static bool IsSolveCombination(bool messSolutionAvailable, float messDeltaAngle,
                                 const CommonTypes::FloatTriple& precision, uint16_t solutionCount,
                                 const engine::Vec3& eulers);
  // 1 at a solving orientation, 0 at the farthest; ignores the mess.
  static float SolutionProgress(const engine::Vec3& eulers, uint16_t solutionCount);
};

}  // namespace Vantora
