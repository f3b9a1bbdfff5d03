/*
 * Asks SDL for the preferred locales and reduces locale names to bare language codes.
 * FirstLanguage runs a list such as the one from Languages through LanguageOf and takes the first
 * name that passes.
 */
#include "game/platform/PreferredLocales.h"

#include <SDL.h>

#include <cctype>

namespace Vantora {

std::vector<std::string> PreferredLocales::Languages() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // The list ends with an entry without a language; a bound keeps a broken list from running on.
  for (int i = 0; i < 64 && locales[i].language; ++i) out.emplace_back(locales[i].language);
  // Freed after the copying, since the strings belong to SDL's block.
  SDL_free(locales);
  return out;
}

// Stops at the first separator: "pt-BR" gives "pt", while "C.UTF-8" gives "c" and is refused. A
// digit before the separator or a ninth letter also refuses the name.
std::optional<std::string> PreferredLocales::LanguageOf(std::string_view locale) {
  std::string code;
  for (char ch : locale) {
    if (ch == '_' || ch == '.' || ch == '@' || ch == '-' || ch == ':') break;
    if (!std::isalpha(static_cast<unsigned char>(ch)) || code.size() >= 8) return std::nullopt;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  if (code.empty() || code == "c" || code == "posix") return std::nullopt;
  return code;
}

std::string PreferredLocales::FirstLanguage(const std::vector<std::string>& languages) {
  for (const auto& l : languages) {
    if (auto code = LanguageOf(l)) return *code;
  }
  return "en";
}

}  // namespace Vantora
