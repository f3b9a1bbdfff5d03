/*
 * Typed readers over one step object, all going through Get, which records the key as used. A bad
 * value adds an error and yields the default or nullopt, so one pass can gather several errors.
 * CheckUnknownKeys relies on that record and must run after all the reads.
 */
#include "engine/automation/StepArgs.h"

#include <cmath>

namespace engine {

// The pointer leads into the step object itself, so it is good only as long as that object is.
const Json* StepArgs::Get(const std::string& key) {
  used_.insert(key);
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

double StepArgs::Number(const std::string& key, double def) {
  const Json* v = Get(key);
  if (!v) return def;
  if (!v->is_number()) {
    Error("\"" + key + "\" must be a number");
    return def;
  }
  return v->get<double>();
}

std::optional<double> StepArgs::RequireNumber(const std::string& key) {
  if (!Has(key)) {
    Get(key);
    Error("missing \"" + key + "\"");
    return std::nullopt;
  }
  // Number returns its default on a wrong type, and 0 is also a valid value, so a grown error list
  // is what tells failure apart.
  const size_t before = errors_.size();
  const double v = Number(key, 0);
  if (errors_.size() != before) return std::nullopt;
  return v;
}

int StepArgs::Count(const std::string& key, int def) {
  const Json* v = Get(key);
  if (!v) return def;
  // 3 and 3.0 both pass, 2.5 does not. The 1e9 limit below keeps the cast to int in range.
  const bool whole = v->is_number_integer() || v->is_number_unsigned() ||
                     (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>());
  if (!whole || v->get<double>() < 0 || v->get<double>() > 1e9) {
    Error("\"" + key + "\" must be a whole number >= 0");
    return def;
  }
  return static_cast<int>(v->get<double>());
}

std::string StepArgs::String(const std::string& key, const std::string& def) {
  const Json* v = Get(key);
  if (!v) return def;
  if (!v->is_string()) {
    Error("\"" + key + "\" must be a string");
    return def;
  }
  return v->get<std::string>();
}

std::optional<std::string> StepArgs::RequireString(const std::string& key) {
  if (!Has(key)) {
    Get(key);
    Error("missing \"" + key + "\"");
    return std::nullopt;
  }
  const size_t before = errors_.size();
  std::string v = String(key, "");
  if (errors_.size() != before) return std::nullopt;
  return v;
}

std::optional<ScreenPoint> StepArgs::Point(const std::string& key, bool required) {
  const Json* v = Get(key);
  if (!v) {
    if (required) Error("missing \"" + key + "\"");
    return std::nullopt;
  }
  std::string error;
  auto p = ScreenPoint::Parse(*v, error);
  if (!p) Error("\"" + key + "\": " + error);
  return p;
}

void StepArgs::CheckUnknownKeys() {
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!used_.count(it.key())) Error("unknown key \"" + it.key() + "\"");
}

}  // namespace engine
