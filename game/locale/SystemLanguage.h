#pragma once
// The device's language: the system's preferred locales, or the app's --lang option.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace Vantora {

class SystemLanguage {
 public:
  // Lower-case ISO 639 code of the system's most preferred usable locale (PreferredLocales); "en" without one.
  static std::string FromSystem();

  // The override of engine::World::Current()'s run when one was set, else the system's language.
  static std::string Current();
  // Called by the app for --lang; an empty code removes the override. Kept in `world`'s GameRegistry: the
  // language is chosen once per run, before the game starts.
  static void SetOverride(engine::World& world, std::string code);
  // Whether --lang chose the language of this run.
  static bool HasOverride() { return Override() != nullptr; }

  static bool IsRussian(std::string_view code) { return code == "ru"; }

 private:
  // The run's override, or null (no world, or none set).
  static const std::string* Override();
};

}  // namespace Vantora
