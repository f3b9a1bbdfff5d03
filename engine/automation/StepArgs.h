#pragma once
// Reading one step object of a script, collecting clear errors ("missing \"to\"", "\"frames\" must be a
// whole number >= 0") instead of throwing. Keys a factory never looked at are reported as unknown.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/automation/ScreenPoint.h"
#include "engine/core/Reflect.h"

namespace engine {

class StepArgs {
 public:
  explicit StepArgs(const Json& object) : object_(object) {}

  const Json& Object() const { return object_; }
  bool Has(const std::string& key) const { return object_.contains(key); }
  // The value of `key`, marked as used; null when absent.
  const Json* Get(const std::string& key);

  double Number(const std::string& key, double def);
  std::optional<double> RequireNumber(const std::string& key);
  int Count(const std::string& key, int def);  // a whole number >= 0
  std::string String(const std::string& key, const std::string& def);
  std::optional<std::string> RequireString(const std::string& key);
  std::optional<ScreenPoint> Point(const std::string& key, bool required);

  void Error(const std::string& message) { errors_.push_back(message); }
  const std::vector<std::string>& Errors() const { return errors_; }
  bool Ok() const { return errors_.empty(); }
  // Adds an error for each key of the object that nothing read ("step" and "comment" are always allowed).
  void CheckUnknownKeys();

 private:
  const Json& object_;
  std::set<std::string> used_{"step", "comment"};
  std::vector<std::string> errors_;
};

}  // namespace engine
