#include "game/puzzle/PuzzleSettings.h"

namespace Vantora {
namespace {
const PuzzleSettingsValues* g_installed = nullptr;
}  // namespace

const PuzzleSettingsValues& PuzzleSettings::Get() {
  static const PuzzleSettingsValues kFallbacks;
  return g_installed ? *g_installed : kFallbacks;
}

ScopedPuzzleSettings::ScopedPuzzleSettings(PuzzleSettingsValues values)
    : values_(std::move(values)), previous_(g_installed) {
  g_installed = &values_;
}

ScopedPuzzleSettings::~ScopedPuzzleSettings() { g_installed = previous_; }

}  // namespace Vantora
