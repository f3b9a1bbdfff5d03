/*
 * Answers with the override when one is set and asks the platform's preferred locales otherwise;
 * the system's answer is not cached here.
 */
#include "game/locale/SystemLanguage.h"

#include "game/platform/PreferredLocales.h"

namespace Vantora {

std::string SystemLanguage::FromSystem() { return PreferredLocales::FirstLanguage(PreferredLocales::Languages()); }

std::string SystemLanguage::Current() {
  if (const auto& o = Override()) return *o;
  return FromSystem();
}

void SystemLanguage::SetOverride(std::string code) {
  if (code.empty()) {
    Override().reset();
  } else {
    // A code from which LanguageOf gets no language is kept as given.
    Override() = PreferredLocales::LanguageOf(code).value_or(code);
  }
}

std::optional<std::string>& SystemLanguage::Override() {
  static std::optional<std::string> value;
  return value;
}

}  // namespace Vantora
