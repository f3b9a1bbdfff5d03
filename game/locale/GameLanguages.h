#pragma once
// The languages the game speaks: the code of each locale file, the integer the preference store keeps under
// "Lang" (English 0 and Russian 1, as the store always had, then the others in the order they joined), and the
// language's name in itself, as the language list shows it. Also the plural rule of each, for texts with a count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantora {

struct GameLanguage {
  const char* code;     // "pt" is Brazilian Portuguese, "zh" Simplified Chinese
  int stored;           // under "Lang"
  const char* ownName;  // "Deutsch", "日本語"
};

// The plural categories a count's text may have (the common names used by translators).
enum class PluralForm { One, Few, Many, Other };

class GameLanguages {
 public:
  // English first, then in stored order.
  static const std::vector<GameLanguage>& All();
  static const GameLanguage* FromCode(std::string_view code);
  static const GameLanguage* FromStored(int stored);
  // The language for a device language code ("de", "pt", ...): itself when the game speaks it, else English.
  static const GameLanguage& ForDevice(std::string_view deviceCode);

  // Which form a whole count takes in that language (English for languages the game does not speak).
  static PluralForm PluralOf(std::string_view code, long long count);
  // "one", "few", "many", "other": the suffix of a plural text's id ("SID_X#few").
  static const char* PluralSuffix(PluralForm form);
};

}  // namespace Vantora
