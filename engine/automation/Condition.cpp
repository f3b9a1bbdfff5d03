/*
 * Parses, tests and describes the conditions of the waitUntil and assert steps. Parse turns the
 * condition key of a step into a kind and a few fields whose meaning depends on it: `text_` is an
 * object path, a scene name or part of a log line. Holds tests this against the live world and
 * looks objects up again on each call, so they may come and go between frames. After a failed
 * test, Describe tells what was expected and Observe what is there now. The log cursor in the
 * context is shared by all conditions of a run.
 */
#include "engine/automation/Condition.h"

#include <cmath>

#include "engine/automation/AutomationContext.h"
#include "engine/automation/StepArgs.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Gives the first component whose type name matches exactly, passing over destroyed ones that are
// still in the list.
const Component* FindComponent(const GameObject& object, const std::string& typeName) {
  for (const auto& c : object.Components())
    if (!c->IsDestroyed() && c->Type().name == typeName) return c.get();
  return nullptr;
}

// Reads a field by writing the whole component out as JSON and picking one key, so a script must
// use the names and value shapes that WriteFields produces. Empty, with the reason in `why`, when
// the object, component or field isn't there.
std::optional<Json> FieldValue(AutomationContext& ctx, const std::string& path, const std::string& component,
                               const std::string& field, std::string& why) {
  GameObject* object = ctx.world.FindByPath(path);
  // The comma expression fills `why` first and then returns the empty value.
  if (!object) return why = "there is no object \"" + path + "\"", std::nullopt;
  const Component* c = FindComponent(*object, component);
  if (!c) return why = "\"" + path + "\" has no " + component, std::nullopt;
  WriteContext wc;
  const Json fields = c->Type().WriteFields(*c, wc);
  auto it = fields.find(field);
  if (it == fields.end()) return why = component + " has no field \"" + field + "\"", std::nullopt;
  return *it;
}

// The label on the object, else the first one below it; null when there is none.
const Text* LabelAt(AutomationContext& ctx, const std::string& path, std::string& why) {
  GameObject* object = ctx.world.FindByPath(path);
  if (!object) return why = "there is no object \"" + path + "\"", nullptr;
  const Text* t = object->GetComponentInChildren<Text>(true);
  if (!t) why = "\"" + path + "\" has no label";
  return t;
}

}  // namespace

// Compares two JSON values with some tolerance for numbers, also inside lists and objects. Pass
// the expected value as `b`, since the tolerance is taken from it.
bool JsonNearlyEqual(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The tolerance is 1e-4 of `y`, but at least 1e-4: with 200 expected, 200.01 passes because
    // 0.02 is allowed; with 0.5 expected, only 0.0001 is.
    return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(y));
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!JsonNearlyEqual(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding every key of `b` in `a` is enough to show that the keys are the
    // same.
    if (a.size() != b.size()) return false;
    for (auto it = b.begin(); it != b.end(); ++it) {
      auto f = a.find(it.key());
      if (f == a.end() || !JsonNearlyEqual(*f, *it)) return false;
    }
    return true;
  }
  // Strings, booleans and nulls must match exactly; values of different kinds, such as 1 and "1",
  // differ.
  return a == b;
}

std::optional<Condition> Condition::Parse(StepArgs& args) {
  static const std::pair<const char*, Kind> kTextKeys[] = {{"active", Kind::Active}, {"inactive", Kind::Inactive},
                                                           {"exists", Kind::Exists}, {"missing", Kind::Missing},
                                                           {"scene", Kind::Scene},   {"log", Kind::Log}};
  Condition c;
  // Counts the condition keys instead of stopping at the first, so that a step with two of them
  // can be refused.
  int found = 0;
  for (const auto& [key, kind] : kTextKeys) {
    if (!args.Has(key)) continue;
    ++found;
    c.kind_ = kind;
    c.text_ = args.String(key, "");
    // An empty text would match any line in a log condition.
    if (c.text_.empty()) args.Error("\"" + std::string(key) + "\" must be a non-empty string");
  }
  if (const Json* f = args.Get("field")) {
    ++found;
    c.kind_ = Kind::Field;
    if (!f->is_object()) {
      args.Error("\"field\" must be an object with \"object\", \"component\", \"field\" and \"equals\"");
    } else {
      // The nested object gets its own argument reader, so its keys are checked apart from the
      // step's. Its errors are then copied to the outer one with a prefix that tells where they
      // belong.
      StepArgs inner(*f);
      c.text_ = inner.RequireString("object").value_or("");
      c.component_ = inner.RequireString("component").value_or("");
      c.field_ = inner.RequireString("field").value_or("");
      if (const Json* e = inner.Get("equals")) {
        c.equals_ = *e;
      } else {
        inner.Error("missing \"equals\"");
      }
      inner.CheckUnknownKeys();
      for (const auto& e : inner.Errors()) args.Error("\"field\": " + e);
    }
  }
  if (const Json* t = args.Get("text")) {
    ++found;
    c.kind_ = Kind::Text;
    if (!t->is_object()) {
      args.Error("\"text\" must be an object with \"object\" and \"equals\" or \"contains\"");
    } else {
      StepArgs inner(*t);
      c.text_ = inner.RequireString("object").value_or("");
      const bool equals = inner.Has("equals"), contains = inner.Has("contains");
      // Equal flags mean that both keys were given, or neither.
      if (equals == contains) {
        inner.Error("give one of \"equals\" and \"contains\"");
      } else {
        // In a text condition `field_` holds the way to compare, not the name of a field, and
        // `equals_` the wanted string in both cases.
        c.field_ = equals ? "equals" : "contains";
        c.equals_ = inner.RequireString(c.field_).value_or("");
      }
      inner.CheckUnknownKeys();
      for (const auto& e : inner.Errors()) args.Error("\"text\": " + e);
    }
  }
  if (found == 0) {
    args.Error(
        "needs a condition: one of \"active\", \"inactive\", \"exists\", \"missing\", \"scene\", \"log\", "
        "\"field\", \"text\"");
    return std::nullopt;
  }
  if (found > 1) {
    args.Error("give only one condition per step");
    return std::nullopt;
  }
  // After a reported error this may be only half filled, so callers check Ok() before using it.
  return c;
}

bool Condition::Holds(AutomationContext& ctx) const {
  switch (kind_) {
    case Kind::Active: {
      const GameObject* o = ctx.world.FindByPath(text_);
      return o && o->ActiveInHierarchy();
    }
    case Kind::Inactive: {
      const GameObject* o = ctx.world.FindByPath(text_);
      // A missing object counts as neither active nor inactive, so both kinds fail for it.
      return o && !o->ActiveInHierarchy();
    }
    case Kind::Exists:
      return ctx.world.FindByPath(text_) != nullptr;
    case Kind::Missing:
      return ctx.world.FindByPath(text_) == nullptr;
    case Kind::Scene:
      return ctx.world.ActiveSceneName() == text_;
    case Kind::Log: {
      if (!ctx.log) return false;
      const auto records = ctx.log->Records();
      // Starts past the last line consumed, so one line can't satisfy two conditions. A match at
      // index 5 sets the cursor to 6, which also gives up any unmatched lines before it.
      for (size_t i = ctx.logCursor; i < records.size(); ++i) {
        if (records[i].message.find(text_) != std::string::npos) {
          ctx.logCursor = i + 1;
          return true;
        }
      }
      return false;
    }
    case Kind::Field: {
      std::string why;
      const auto v = FieldValue(ctx, text_, component_, field_, why);
      return v && JsonNearlyEqual(*v, equals_);
    }
    case Kind::Text: {
      std::string why;
      const Text* t = LabelAt(ctx, text_, why);
      // The type check guards get_ref, which throws when the value isn't a string.
      if (!t || !equals_.is_string()) return false;
      const std::string& want = equals_.get_ref<const std::string&>();
      return field_ == "equals" ? t->text == want : t->text.find(want) != std::string::npos;
    }
  }
  return false;
}

std::string Condition::Describe() const {
  switch (kind_) {
    case Kind::Active:
      return "object \"" + text_ + "\" is active";
    case Kind::Inactive:
      return "object \"" + text_ + "\" is inactive";
    case Kind::Exists:
      return "object \"" + text_ + "\" exists";
    case Kind::Missing:
      return "object \"" + text_ + "\" is gone";
    case Kind::Scene:
      return "scene \"" + text_ + "\" is active";
    case Kind::Log:
      return "a log line contains \"" + text_ + "\"";
    case Kind::Field:
      // dump puts quotes around strings, so the text "5" and the number 5 look different in the
      // message.
      return text_ + " " + component_ + "." + field_ + " == " + equals_.dump();
    case Kind::Text:
      return "the label of \"" + text_ + "\" " + (field_ == "equals" ? "reads " : "contains ") + equals_.dump();
  }
  return {};
}

// Meant to be called when Holds has just returned false, and words its answer accordingly: for a
// condition that an object is missing, it states that the object still exists without looking.
std::string Condition::Observe(AutomationContext& ctx) const {
  switch (kind_) {
    case Kind::Active:
    case Kind::Inactive:
    case Kind::Exists: {
      const GameObject* o = ctx.world.FindByPath(text_);
      if (!o) return "there is no such object";
      return o->ActiveInHierarchy() ? "it is active" : "it is inactive";
    }
    case Kind::Missing:
      return "it still exists";
    case Kind::Scene:
      return "the active scene is \"" + ctx.world.ActiveSceneName() + "\"";
    case Kind::Log:
      return "no such line was logged";
    case Kind::Field: {
      std::string why;
      const auto v = FieldValue(ctx, text_, component_, field_, why);
      return v ? "the field is " + v->dump() : why;
    }
    case Kind::Text: {
      std::string why;
      const Text* t = LabelAt(ctx, text_, why);
      // Going through Json escapes quotes and line breaks, so the label stays on one line of the
      // message.
      return t ? "it reads " + Json(t->text).dump() : why;
    }
  }
  return {};
}

}  // namespace engine
