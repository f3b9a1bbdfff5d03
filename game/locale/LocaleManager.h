#pragma once
// The game's localiser: one language's table and lookup by string id, with English behind it for texts a
// translation lacks. The language is the one --lang gives for the run, else the player's stored choice ("Lang",
// the integer of GameLanguages, set from the settings page's language list), else the device's. A change from
// the settings page reloads the table, stores the choice and relabels every localised label at once, those
// whose text code builds included (LocaleText::Show).
#include <optional>
#include <string>
#include <string_view>

#include "game/content/AManager.h"
#include "game/content/LocaleData.h"
#include "game/locale/lumakit/LocaleFile.h"
#include "game/locale/lumakit/TextResources.h"

namespace Vantora {

class Game;

class LocaleManager : public AManager<LocaleManager> {
 public:
  // SID -> text of the loaded language; absent until a file with entries was loaded.
  std::optional<Lumakit::LocaleDictionary> CurrentLocaleDictionary;

  static constexpr const char* LANG_KEY = "Lang";

  // Reads "Locale_<code>" of the chosen language, and English when that one is missing, empty or broken. With
  // nothing loaded every Get returns its SID. A stored choice of an older version (the text "en" or "ru") is
  // read once and kept as its integer.
  void Initialize();
  // Loads `code` (one of GameLanguages), stores its integer under "Lang" and updates every LocaleText in the
  // world. False, nothing changed, when the code is not ours or its table does not load.
  bool ChangeLanguage(const std::string& code);
  // The code of the loaded table ("en", "ja", ...).
  const std::string& CurrentLanguage() const { return currentLanguage_; }

  // The text of the trimmed `SID` as stored; the English one when the language has none; the trimmed SID when
  // neither has; an empty SID as given. `LanguageCode` is not used: the loaded language always answers.
  std::string Get(std::string_view SID, const char* LanguageCode = nullptr) const;
  // A text with a count: the form of `SID` for that count in the loaded language ("SID_X#one", "#few", "#many",
  // "#other"; the plain SID when the form is missing), with {0} replaced by the count.
  std::string GetCount(std::string_view SID, long long count) const;

  // Services; set before Initialize. Defaults: the game context's packaged resources and the device language.
  void SetResourceLoader(Lumakit::TextResourceLoader loader) { loader_ = std::move(loader); }
  void SetSystemLanguage(std::string code) { systemLanguage_ = std::move(code); }

  void InitLocaleDictionary(const CommonTypes::LocaleData* data);

  // Puts the manager into the start-up scene (an object named "LocaleManager") and hands Game its start-up call.
  static LocaleManager& AddToStartupScene(engine::World& world, Game& game);

  REFLECT(LocaleManager)

 protected:
  bool DontDOnLoad() const override { return true; }

 private:
  std::optional<CommonTypes::LocaleData> LoadLocaleData(const std::string& languageCode);
  // The stored choice as a language code; nothing when there is none or it is not one of ours.
  std::optional<std::string> StoredLanguage();
  // English behind the loaded language, for texts its table lacks.
  void LoadFallback();
  std::optional<std::string> Find(std::string_view sid, bool english) const;

  std::optional<Lumakit::LocaleDictionary> englishDictionary_;

  Lumakit::TextResourceLoader loader_;
  std::optional<std::string> systemLanguage_;
  std::string currentLanguage_ = "en";
};

}  // namespace Vantora
