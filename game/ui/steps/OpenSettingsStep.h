#pragma once
// The automation step "openSettings": opens the settings page through the interface manager, for scripts run
// before a settings button exists on screen. Fails when the scene has no interface manager.
#include "engine/automation/AutomationRunner.h"

namespace Vantora {

class OpenSettingsStep {
 public:
  static constexpr const char* kName = "openSettings";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace Vantora
