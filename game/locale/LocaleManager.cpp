/*
 * Picks a language, loads its text resource and answers lookups from a dictionary held in memory.
 * Initialize chooses the language at startup, while ChangeLanguage swaps it during the run, stores
 * the choice and refreshes the labels. Both go through LoadLocaleData and InitLocaleDictionary.
 * Get reads the resulting dictionary, and until one is built it gives back the ids themselves.
 */
#include "game/locale/LocaleManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/content/Constants.h"
#include "game/core/Game.h"
#include "game/locale/LocaleText.h"
#include "game/locale/SystemLanguage.h"
#include "game/platform/GameContext.h"

namespace Vantora {

namespace {
bool IsGameLanguage(const std::string& code) { return code == Constants::Lang::EN || code == Constants::Lang::RU; }
}  // namespace

void LocaleManager::Initialize() {
  std::string chosen;
  // An override skips the stored choice for this run without erasing it from the preferences.
  if (!SystemLanguage::HasOverride() && GetWorld()) {
    chosen = GameContext::Of(*GetWorld()).Prefs().GetString(LANG_KEY, "");
    if (!chosen.empty() && !IsGameLanguage(chosen)) {
      engine::Log::Warning("LocaleManager: stored language \"" + chosen + "\" is not one of ours, using the device's");
      chosen.clear();
    }
  }
  if (chosen.empty()) {
    // --lang speaks for the run, over the device language a caller may have set.
    const std::string system =
        SystemLanguage::HasOverride() || !systemLanguage_ ? SystemLanguage::Current() : *systemLanguage_;
    chosen = SystemLanguage::IsRussian(system) ? Constants::Lang::RU : Constants::Lang::EN;
  }
  std::optional<CommonTypes::LocaleData> data = LoadLocaleData(chosen);
  if (data) {
    currentLanguage_ = chosen;
  } else {
    // English stands in when the chosen resource is missing or does not parse. If it cannot be
    // loaded either, the dictionary is left as it was.
    data = LoadLocaleData(Constants::Lang::EN);
    currentLanguage_ = Constants::Lang::EN;
  }
  InitLocaleDictionary(data ? &*data : nullptr);
}

bool LocaleManager::ChangeLanguage(const std::string& code) {
  if (!IsGameLanguage(code)) return false;
  std::optional<CommonTypes::LocaleData> data = LoadLocaleData(code);
  // The new texts are loaded before the old dictionary is dropped, so a missing or empty resource
  // leaves the present language in place.
  if (!data || data->Data.empty()) {
    engine::Log::Error("LocaleManager: cannot load the language \"" + code + "\"; keeping " + currentLanguage_);
    return false;
  }
  CurrentLocaleDictionary.reset();
  InitLocaleDictionary(&*data);
  currentLanguage_ = code;
  if (engine::World* world = GetWorld()) {
    GameContext::Of(*world).Prefs().SetString(LANG_KEY, code);
    // Labels are refreshed only after the dictionary has been swapped, so that they can pick up
    // the new texts.
    for (LocaleText* label : world->FindObjectsOfType<LocaleText>(true)) label->Refresh();
  }
  engine::Log::Info("LocaleManager: language " + code);
  return true;
}

std::string LocaleManager::Get(std::string_view SID, const char* /*LanguageCode*/) const {
  if (SID.empty()) return {};
  // Lookup uses the trimmed id, and an unknown id comes back in that same trimmed form.
  const std::string trimmed(Lumakit::LocaleFile::TrimSid(SID));
  if (CurrentLocaleDictionary) {
    if (auto it = CurrentLocaleDictionary->find(trimmed); it != CurrentLocaleDictionary->end()) return it->second;
  }
  return trimmed;
}

void LocaleManager::InitLocaleDictionary(const CommonTypes::LocaleData* data) {
  if (!data) return;
  std::vector<Lumakit::LocaleFile::Entry> entries;
  entries.reserve(data->Data.size());
  for (const auto& e : data->Data) entries.push_back({e.SID, e.LString});
  if (auto dict = Lumakit::LocaleFile::BuildDictionary(entries)) CurrentLocaleDictionary = std::move(*dict);
}

std::optional<CommonTypes::LocaleData> LocaleManager::LoadLocaleData(const std::string& languageCode) {
  // The loader is made on first use and kept; one that is already set is used as it is.
  if (!loader_) loader_ = Lumakit::DefaultTextResources(GetWorld());
  const std::string name = std::string(Constants::LOCALE_FILE_PREFIX) + languageCode;
  const std::optional<std::string> text = loader_(name);
  if (!text) return std::nullopt;
  std::optional<Lumakit::LocaleFile> file = Lumakit::LocaleFile::Parse(*text, name);
  if (!file) return std::nullopt;
  CommonTypes::LocaleData data;
  for (auto& e : file->entries) data.Data.push_back({std::move(e.sid), std::move(e.text)});
  return data;
}

LocaleManager& LocaleManager::AddToStartupScene(engine::World& world, Game& game) {
  LocaleManager* locale = world.CreateObject(kTypeName)->AddComponent<LocaleManager>();
  // The hook captures nothing and finds the manager when it runs, so an instance must exist by
  // then.
  game.Hooks.initializeLocale = [] { LocaleManager::Instance()->Initialize(); };
  return *locale;
}

}  // namespace Vantora
