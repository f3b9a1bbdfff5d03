#pragma once
// The game window's last size and position, kept in the preference store between runs.
#include <optional>

#include "engine/host/Host.h"
#include "engine/storage/PrefStore.h"

namespace vantora_app {

class WindowPlacementStore {
 public:
  static constexpr int kMinSize = 200;  // points; smaller stored sizes are not kept
  static constexpr int kMaxSize = 16384;
  static constexpr int kMaxOffset = 1 << 20;  // further out than any desktop reaches

  // The stored placement; nullopt when none is stored or a stored value is out of range (logged).
  static std::optional<engine::WindowPlacement> Load(const engine::PrefStore& prefs);
  static void Save(engine::PrefStore& prefs, const engine::WindowPlacement& placement);
  // Puts a loaded placement into the options the window opens with.
  static void Apply(const engine::WindowPlacement& placement, engine::HostOptions& options);
};

}  // namespace vantora_app
