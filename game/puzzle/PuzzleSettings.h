#pragma once
// Seam: the settings the puzzle asks the configuration manager for. Until ConfigManager lands in game/content,
// the values come from here, with the manager's fallbacks as defaults; tests and the QA entry install other
// values for a scope. When the manager exists, Get() forwards to it and this header keeps its shape.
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
  static const PuzzleSettingsValues& Get();

  static float GetFastSolutionSec() { return Get().fastSolutionSec; }
  static float GetSolutionCheckFreq() { return Get().solutionCheckingFrequency; }
  static uint16_t GetNormalDifficultySolutionCount() { return Get().normalDifficultySolutionCount; }
  static float GetMessDeltaAngle() { return Get().messDeltaAngle; }
  static const CommonTypes::FloatTriple& GetSolutionPrecision() { return Get().defaultSolutionPrecision; }
  static float GetMessTime(int numSolvedPuzzles) { return Get().messTime ? Get().messTime(numSolvedPuzzles) : 0.f; }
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
