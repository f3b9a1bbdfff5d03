#pragma once
// One language's texts as the framework localiser holds them.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/locale/lumakit/LumakitLocaleEntry.h"

namespace Lumakit {

struct LocaleData {
  std::string LanguageCode;
  std::vector<LocaleEntry> Data;

  LocaleData() = default;
  explicit LocaleData(std::string languageCode) : LanguageCode(std::move(languageCode)) {}

  // The tools' file name: "Locale_<code>.json" for JSON text, ".bytes" for the binary form.
  std::string GetFileName(bool json) const { return "Locale_" + LanguageCode + (json ? ".json" : ".bytes"); }

  REFLECT(LocaleData, LanguageCode, Data)
};

}  // namespace Lumakit
