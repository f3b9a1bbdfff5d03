#pragma once
// A condition a script waits for or asserts. Exactly one of these keys in the step object:
//   "active": path      the object exists and is active in the hierarchy
//   "inactive": path    the object exists and is not active in the hierarchy
//   "exists": path      the object exists (active or not)
//   "missing": path     no such object
//   "scene": name       the active scene is `name`
//   "log": text         a log line containing `text` appeared (after the one the previous log condition matched)
//   "field": {"object": path, "component": TypeName, "field": name, "equals": value}
//                       the component's reflected field equals `value` (numbers to 1e-4, arrays element-wise)
//   "text": {"object": path, "equals" | "contains": text}
//                       the label on the object (or the first below it) reads / contains `text`
#include <optional>
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

struct AutomationContext;
class StepArgs;

class Condition {
 public:
  enum class Kind { Active, Inactive, Exists, Missing, Scene, Log, Field, Text };

  // Reads the condition keys of a step; nullopt with errors added to `args` when none or several are given.
  static std::optional<Condition> Parse(StepArgs& args);

  // True when it holds now; a log condition that holds consumes its line.
  bool Holds(AutomationContext& ctx) const;
  // "object \"A/B\" is active", for messages.
  std::string Describe() const;
  // What was seen instead, for a failure message ("it is inactive", "the field is 3").
  std::string Observe(AutomationContext& ctx) const;

 private:
  Kind kind_ = Kind::Exists;
  std::string text_;  // path, scene name or log text
  std::string component_;
  std::string field_;
  Json equals_;
};

// Numbers compare to a small tolerance (floats are written through double), arrays and objects element-wise.
bool JsonNearlyEqual(const Json& a, const Json& b);

}  // namespace engine
