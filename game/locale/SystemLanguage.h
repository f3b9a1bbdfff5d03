#pragma once
// The device's language: the system's preferred locales, or the app's --lang option.
#include <optional>
#include <string>
#include <string_view>

namespace Vantora {

class SystemLanguage {
 public:
  // Lower-case ISO 639 code of the system's most preferred usable locale (PreferredLocales); "en" without one.
  static std::string FromSystem();

  // The override when one was set, else the system's language.
  static std::string Current();
  // Called by the app for --lang; an empty code removes the override.
  static void SetOverride(std::string code);
  // Whether --lang chose the language of this run.
  static bool HasOverride() { return Override().has_value(); }

  static bool IsRussian(std::string_view code) { return code == "ru"; }

 private:
  // Process-wide because the language is a property of the device, chosen once before the game starts.
  static std::optional<std::string>& Override();
};

}  // namespace Vantora
