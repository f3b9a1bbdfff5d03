/*
 * Looks up languages in one fixed table and picks the plural form of a count by language. The
 * lookups by code and by stored number return null for an unknown value, while ForDevice falls
 * back to the table's first entry. The pointers they return point into that table, which is built
 * on first use and lives until the program ends.
 */
#include "game/locale/GameLanguages.h"

namespace Vantora {

const std::vector<GameLanguage>& GameLanguages::All() {
  static const std::vector<GameLanguage> all{{"en", 0, "English"},  {"ru", 1, "Русский"}, {"de", 2, "Deutsch"},
                                             {"fr", 3, "Français"}, {"es", 4, "Español"}, {"pt", 5, "Português"},
                                             {"it", 6, "Italiano"}, {"pl", 7, "Polski"},  {"uk", 8, "Українська"},
                                             {"tr", 9, "Türkçe"},   {"ja", 10, "日本語"}, {"ko", 11, "한국어"},
                                             {"zh", 12, "简体中文"}};
  return all;
}

const GameLanguage* GameLanguages::FromCode(std::string_view code) {
  for (const GameLanguage& l : All())
    if (code == l.code) return &l;
  return nullptr;
}

const GameLanguage* GameLanguages::FromStored(int stored) {
  for (const GameLanguage& l : All())
    if (stored == l.stored) return &l;
  return nullptr;
}

const GameLanguage& GameLanguages::ForDevice(std::string_view deviceCode) {
  if (const GameLanguage* l = FromCode(deviceCode)) return *l;
  return All().front();
}

PluralForm GameLanguages::PluralOf(std::string_view code, long long count) {
  const long long n = count < 0 ? -count : count;
  const long long n10 = n % 10, n100 = n % 100;
  // Counts ending in 2 to 4 take Few, except the teens: 22 and 104 pass, 12 and 113 do not.
  const bool fewEnding = n10 >= 2 && n10 <= 4 && (n100 < 12 || n100 > 14);
  if (code == "ru" || code == "uk") {
    // 21 and 101 are One here, but 11 and 111 fall through to Many.
    if (n10 == 1 && n100 != 11) return PluralForm::One;
    return fewEnding ? PluralForm::Few : PluralForm::Many;
  }
  if (code == "pl") {
    // Polish gives One to exactly 1, so 21 is Many here, unlike in Russian.
    if (n == 1) return PluralForm::One;
    return fewEnding ? PluralForm::Few : PluralForm::Many;
  }
  // French and Brazilian Portuguese count zero with one.
  if (code == "fr" || code == "pt") return n <= 1 ? PluralForm::One : PluralForm::Other;
  if (code == "ja" || code == "ko" || code == "zh") return PluralForm::Other;
  return n == 1 ? PluralForm::One : PluralForm::Other;
}

const char* GameLanguages::PluralSuffix(PluralForm form) {
  switch (form) {
    case PluralForm::One:
      return "one";
    case PluralForm::Few:
      return "few";
    case PluralForm::Many:
      return "many";
    case PluralForm::Other:
      break;
  }
  return "other";
}

}  // namespace Vantora
