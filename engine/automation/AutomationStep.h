#pragma once
// One step of an automation script. A step is made from its JSON object by the factory registered under its
// name (AutomationRunner::RegisterStep); it then runs over one or more frames.
#include <functional>
#include <memory>

#include "engine/automation/AutomationContext.h"
#include "engine/automation/StepArgs.h"
#include "engine/automation/StepResult.h"

namespace engine {

class AutomationStep {
 public:
  virtual ~AutomationStep() = default;
  // Once, in the frame the step becomes current, before its first Tick.
  virtual void Begin(AutomationContext&) {}
  // Every frame until it returns something other than Running; called before the world steps.
  virtual StepResult Tick(AutomationContext& ctx) = 0;
};

// Reads the arguments; on any error it reports through args.Error and may return null.
using StepFactory = std::function<std::unique_ptr<AutomationStep>(StepArgs& args)>;

}  // namespace engine
