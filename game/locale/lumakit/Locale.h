#pragma once
// The framework's localiser: a stored language preference ("Lang"), a run-time language switch, change
// notification and the time-unit postfixes. Found texts come back in upper case. Until Init has finished, `I`
// is null and framework labels keep their authored text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PrefStore.h"
#include "game/locale/lumakit/LocaleFile.h"
#include "game/locale/lumakit/LocaleLang.h"
#include "game/locale/lumakit/LumakitLocaleData.h"
#include "game/locale/lumakit/TextResources.h"

namespace Lumakit {

class LocaleText;

class Locale : public engine::Component {
 public:
  static constexpr const char* LANG_PREF_KEY = "Lang";

  // Labels under this object are refreshed by a language change; every framework label of the world when unset.
  engine::Ref<engine::GameObject> TextsRoot;

  // SID -> text; absent until a file with entries was loaded.
  std::optional<LocaleDictionary> CurrentLocaleDictionary;
  // Raised once at the end of Init: whether a table was loaded.
  engine::Event<bool> OnInitDone;
  engine::Event<> OnLanguageChangedEvent;

  // The published instance, or null.
  static engine::Ref<Locale> I;

  Constants::Lang CurrentLanguage() const { return currentLanguage_; }

  // Services; set them before Init. Defaults: the game context's packaged resources and preference store, and
  // the device language.
  void SetResourceLoader(TextResourceLoader loader) { loader_ = std::move(loader); }
  void SetPrefStore(engine::PrefStore* prefs) { prefs_ = prefs; }
  void SetSystemLanguage(std::string code) { systemLanguage_ = std::move(code); }

  // Starts the initialisation routine on this component.
  void Init();
  static Locale* Get() { return I.Get(); }
  // `sid` unchanged when no localiser is published.
  static std::string GetText(std::string_view sid);
  // The upper-cased text of the trimmed SID; the trimmed SID when there is none; null or empty as given.
  std::string Get(std::string_view sid) const;

  void ChangeLanguage(Constants::Lang lang);
  // Unit postfixes for TimerFormat from "SID_TIME_FORMAT" (days, hours, minutes, seconds, comma-separated).
  void SetTimePostfixes();

  static Constants::Lang SystemLanguageToStr(std::string_view systemLanguage);
  // The language named by `code`; English, with a warning, for a code that names none.
  static Constants::Lang StrToLang(std::string_view code);
  void UpdateTexts(const std::vector<LocaleText*>& texts);

  // Waits a frame, then reads "Locale_<lang>" into `target`; `target` stays as it was when there is no file.
  engine::Routine LoadLanguageData(std::string lang, std::shared_ptr<LocaleData> target);
  void InitLocaleDictionary(const LocaleData& data);

  void OnDestroy() override;

  REFLECT(Locale, TextsRoot)

 private:
  engine::Routine InitializeCoroutine();
  engine::Routine ChangeLanguageCoroutine(Constants::Lang lang);
  engine::PrefStore& Prefs();
  Constants::Lang StoredLanguage();

  Constants::Lang currentLanguage_ = Constants::Lang::en;
  TextResourceLoader loader_;
  engine::PrefStore* prefs_ = nullptr;
  std::unique_ptr<engine::MemoryPrefStore> ownPrefs_;
  std::optional<std::string> systemLanguage_;
};

}  // namespace Lumakit
