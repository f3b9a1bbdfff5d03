#pragma once
// The device's language on the desktop: the POSIX locale variables, or the app's --lang option.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantora {

class SystemLanguage {
 public:
  using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

  // Lower-case ISO 639 code of the first set, non-empty variable among LC_ALL, LC_MESSAGES and LANG
  // ("ru_RU.UTF-8" gives "ru"); "en" when none is set or the value is "C" or "POSIX".
  static std::string FromEnvironment(const EnvLookup& env);
  static std::string FromEnvironment();

  // The override when one was set, else the environment's language.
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
