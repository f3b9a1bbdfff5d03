#pragma once
// The languages the user prefers, as the system reports them (SDL reads the desktop's locale settings; a phone
// reports its language list the same way).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantora {

class PreferredLocales {
 public:
  // Language parts of the system's preferred locales, most preferred first, as reported ("ru", "en", "C");
  // empty when the system reports none.
  static std::vector<std::string> Languages();

  // Lower-case ISO 639 code of the first usable entry ("ru_RU.UTF-8@euro" and "RU" give "ru"); entries that
  // are "C", "POSIX" or not letters are skipped. "en" when none is usable.
  static std::string FirstLanguage(const std::vector<std::string>& languages);

  // The code of one locale name, or nullopt for "C", "POSIX" and names that are not letters.
  static std::optional<std::string> LanguageOf(std::string_view locale);
};

}  // namespace Vantora
