#pragma once
// The game's localiser: the device language's table, read once at start-up, and lookup by string id. The
// language never changes during a run.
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

  // Reads "Locale_ru" when the device speaks Russian, "Locale_en" otherwise, and English when the first one is
  // missing, empty or broken. With nothing loaded every Get returns its SID.
  void Initialize();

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
};

}  // namespace Vantora
