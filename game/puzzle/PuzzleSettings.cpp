/*
 * Answers each settings query from the first source that has a value: the values installed by a
 * ScopedPuzzleSettings, then the ConfigManager, then built-in fallbacks. The installed values are
 * reached through one global pointer that the scoped object sets and later restores, so scopes can
 * nest. Nothing is cached here, so a change of source shows on the next call.
 */
#include "game/puzzle/PuzzleSettings.h"

#include "game/content/ConfigManager.h"

namespace Vantora {
namespace {
// Not owned: points into the ScopedPuzzleSettings now in force, or is null when there is none.
const PuzzleSettingsValues* g_installed = nullptr;
const PuzzleSettingsValues kFallbacks;

ConfigManager* Manager() { return ConfigManager::Exist() ? ConfigManager::Instance() : nullptr; }
}  // namespace

const PuzzleSettingsValues* PuzzleSettings::Installed() { return g_installed; }

float PuzzleSettings::GetFastSolutionSec() {
  if (g_installed) return g_installed->fastSolutionSec;
  if (auto* m = Manager()) return m->GetFastSolutionSec();
  return kFallbacks.fastSolutionSec;
}

float PuzzleSettings::GetSolutionCheckFreq() {
  if (g_installed) return g_installed->solutionCheckingFrequency;
  if (auto* m = Manager()) return m->GetSolutionCheckFreq();
  return kFallbacks.solutionCheckingFrequency;
}

uint16_t PuzzleSettings::GetNormalDifficultySolutionCount() {
  if (g_installed) return g_installed->normalDifficultySolutionCount;
  if (auto* m = Manager()) return m->GetNormalDifficultySolutionCount();
  return kFallbacks.normalDifficultySolutionCount;
}

float PuzzleSettings::GetMessDeltaAngle() {
  if (g_installed) return g_installed->messDeltaAngle;
  if (auto* m = Manager()) return m->GetMessDeltaAngle();
  return kFallbacks.messDeltaAngle;
}

CommonTypes::FloatTriple PuzzleSettings::GetSolutionPrecision() {
  if (g_installed) return g_installed->defaultSolutionPrecision;
  if (auto* m = Manager()) {
    // The manager can exist and still have no precision to give; the fallback then applies, as it
    // does for the drag settings below.
    if (auto p = m->GetSolutionPrecision()) return *p;
  }
  return kFallbacks.defaultSolutionPrecision;
}

float PuzzleSettings::GetMessTime(int numSolvedPuzzles) {
  // Installed values shut out the manager completely: without a messTime function the answer is 0,
  // not the configured time.
  if (g_installed) return g_installed->messTime ? g_installed->messTime(numSolvedPuzzles) : 0.f;
  if (auto* m = Manager()) return m->GetMessTime(numSolvedPuzzles);
  return 0.f;
}

float PuzzleSettings::GetDragMaxSpeed() {
  if (g_installed) return g_installed->dragMaxSpeed;
  if (auto* m = Manager()) {
    if (auto d = m->GetDragSettings()) return d->maxSpeed;
  }
  return kFallbacks.dragMaxSpeed;
}

float PuzzleSettings::GetDragDeltaCoef() {
  if (g_installed) return g_installed->dragDeltaCoef;
  if (auto* m = Manager()) {
    if (auto d = m->GetDragSettings()) return d->deltaCoef;
  }
  return kFallbacks.dragDeltaCoef;
}

ScopedPuzzleSettings::ScopedPuzzleSettings(PuzzleSettingsValues values)
    : values_(std::move(values)), previous_(g_installed) {
  // The pointer refers to this object's own member, so the object must stay at the same address
  // until it is destroyed.
  g_installed = &values_;
}

// Scopes must end in reverse order: with A and then B installed, ending B brings back A, and
// ending A brings back what came before. Ending A first would make B's destructor reinstall a
// pointer to the destroyed A.
ScopedPuzzleSettings::~ScopedPuzzleSettings() { g_installed = previous_; }

}  // namespace Vantora
