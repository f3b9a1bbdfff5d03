#pragma once
// The framework's languages; the member names are the language codes of the locale files.
#include <optional>
#include <string_view>

namespace Lumakit::Constants {

enum class Lang { en = 0, ru = 1, NUM = 2 };

inline std::string_view ToCode(Lang lang) { return lang == Lang::ru ? "ru" : "en"; }

// The member named `code`; nothing for other codes (and for "NUM", which is a count, not a language).
inline std::optional<Lang> ParseLang(std::string_view code) {
  if (code == "en") return Lang::en;
  if (code == "ru") return Lang::ru;
  return std::nullopt;
}

}  // namespace Lumakit::Constants
