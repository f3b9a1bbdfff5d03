#pragma once
// The settings the puzzle asks the configuration manager for. Installed values (tests, the QA entry) win;
// otherwise the ConfigManager when one exists; otherwise the manager's own fallbacks below.
#include <cstdint>
#include <functional>

#include "game/content/FloatTriple.h"

namespace Vantora {

struct PuzzleSettingsValues {
  float fastSolutionSec = 5.f;
  float solutionCheckingFrequency = 1.f;
  uint16_t normalDifficultySolutionCount = 0;
  float messDeltaAngle = 30.f;
  CommonTypes::FloatTriple defaultSolutionPrecision{5, 5, 10};
  float dragMaxSpeed = 10.f;
  float dragDeltaCoef = 10.f;
  // Mess seconds for a solved-puzzle count; the manager's answer is 0 below three solved puzzles.
  std::function<float(int)> messTime;
};

class PuzzleSettings {
 public:
  // The installed values, or null when none are installed.
  static const PuzzleSettingsValues* Installed();

  static float GetFastSolutionSec();
  static float GetSolutionCheckFreq();
  static uint16_t GetNormalDifficultySolutionCount();
  static float GetMessDeltaAngle();
  // A value: the caller owns its copy, so an adjustment never reaches the shared default.
  static CommonTypes::FloatTriple GetSolutionPrecision();
  static float GetMessTime(int numSolvedPuzzles);
  static float GetDragMaxSpeed();
  static float GetDragDeltaCoef();
};

// Installs values for its lifetime; the previous ones come back afterwards.
class ScopedPuzzleSettings {
 public:
  explicit ScopedPuzzleSettings(PuzzleSettingsValues values);
  ~ScopedPuzzleSettings();
  ScopedPuzzleSettings(const ScopedPuzzleSettings&) = delete;
  ScopedPuzzleSettings& operator=(const ScopedPuzzleSettings&) = delete;

 private:
  PuzzleSettingsValues values_;
  const PuzzleSettingsValues* previous_;
};

}  // namespace Vantora
