#pragma once
// The steps every script can use (docs/AUTOMATION.md lists them with their keys).
#include <map>
#include <string>

#include "engine/automation/AutomationStep.h"

namespace engine {

std::map<std::string, StepFactory> BuiltinSteps();

}  // namespace engine
