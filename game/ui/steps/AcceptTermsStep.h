#pragma once
// The automation step "acceptTerms": on a first start, taps the terms panel's accept button through the real
// pointer; on a later start, where no terms panel comes, it ends once the main scene is up. Script keys:
// "timeout" (seconds of game time, default 30). Fails on time-out.
#include "engine/automation/AutomationRunner.h"

namespace Vantora {

class AcceptTermsStep {
 public:
  static constexpr const char* kName = "acceptTerms";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace Vantora
