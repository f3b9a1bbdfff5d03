#pragma once
// The game's localiser: one language's table and lookup by string id. The language is the one --lang gives for
// the run, else the player's stored choice ("Lang", set on the settings page), else the device's. A change from
// the settings page reloads the table, stores the choice and relabels every localised label at once.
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

  // Reads "Locale_ru" when the chosen language is Russian, "Locale_en" otherwise, and English when the first one
  // is missing, empty or broken. With nothing loaded every Get returns its SID.
  void Initialize();
  // Loads `code` ("en" or "ru"), stores it under "Lang" and updates every LocaleText in the world. False, nothing
  // changed, when the code is neither or its table does not load.
  bool ChangeLanguage(const std::string& code);
  // "en" or "ru": the language of the loaded table.
  const std::string& CurrentLanguage() const { return currentLanguage_; }

  // The text of the trimmed `SID` as stored; the trimmed SID when there is none; an empty SID as given.
  // `LanguageCode` is not used: the loaded language always answers.
  std::string Get(std::string_view SID, const char* LanguageCode = nullptr) const;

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

  Lumakit::TextResourceLoader loader_;
  std::optional<std::string> systemLanguage_;
  std::string currentLanguage_ = "en";
};

}  // namespace Vantora
