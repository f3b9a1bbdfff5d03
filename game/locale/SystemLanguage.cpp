#include "game/locale/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace Vantora {

namespace {

// "ru_RU.UTF-8@euro" → "ru"; "C", "POSIX" and anything without letters give nothing.
std::optional<std::string> LanguageOf(std::string_view value) {
  std::string code;
  for (char ch : value) {
    if (ch == '_' || ch == '.' || ch == '@' || ch == '-' || ch == ':') break;
    if (!std::isalpha(static_cast<unsigned char>(ch))) return std::nullopt;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  if (code.empty() || code == "c" || code == "posix") return std::nullopt;
  return code;
}

}  // namespace

std::string SystemLanguage::FromEnvironment(const EnvLookup& env) {
  // POSIX precedence: the first of these that is set and non-empty decides, even when it names "C".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = env(name);
    if (!value || value->empty()) continue;
    return LanguageOf(*value).value_or("en");
  }
  return "en";
}

std::string SystemLanguage::FromEnvironment() {
  return FromEnvironment([](std::string_view name) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  });
}

std::string SystemLanguage::Current() {
  if (const auto& o = Override()) return *o;
  return FromEnvironment();
}

void SystemLanguage::SetOverride(std::string code) {
  if (code.empty()) {
    Override().reset();
  } else {
    Override() = LanguageOf(code).value_or(code);
  }
}

std::optional<std::string>& SystemLanguage::Override() {
  static std::optional<std::string> value;
  return value;
}

}  // namespace Vantora
