/*
 * Picks the language at start-up, loads its table and answers text lookups by SID, with an English
 * table as second source. Initialize and ChangeLanguage share one path: LoadLocaleData reads and
 * parses, InitLocaleDictionary builds the table, and LoadFallback, run after both, decides from
 * currentLanguage_ whether English is needed as well. Get and GetCount search the two tables
 * through Find. A change also stores the choice and refreshes the LocaleText labels, which call
 * back into Get.
 */
#include "game/locale/LocaleManager.h"

#include <climits>

#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/content/Constants.h"
#include "game/core/Game.h"
#include "game/locale/GameLanguages.h"
#include "game/locale/LocaleText.h"
#include "game/locale/SystemLanguage.h"
#include "game/platform/GameContext.h"

namespace Vantora {

namespace {
bool IsGameLanguage(const std::string& code) { return GameLanguages::FromCode(code) != nullptr; }
}  // namespace

std::optional<std::string> LocaleManager::StoredLanguage() {
  if (!GetWorld()) return std::nullopt;
  engine::PrefStore& prefs = GameContext::Of(*GetWorld()).Prefs();
  if (!prefs.HasKey(LANG_KEY)) return std::nullopt;
  const int32_t stored = prefs.GetInt(LANG_KEY, INT32_MIN);
  // INT32_MIN stands for no integer under the key and sends the value on to the text branch below.
  // An integer that names no language ends here, and the entry is left as it is.
  if (stored != INT32_MIN) {
    if (const GameLanguage* l = GameLanguages::FromStored(stored)) return l->code;
    engine::Log::Warning("LocaleManager: stored language " + std::to_string(stored) +
                         " is not one of ours, using the device's");
    return std::nullopt;
  }
  // Older versions kept the code as text.
  const std::string text = prefs.GetString(LANG_KEY, "");
  if (const GameLanguage* l = GameLanguages::FromCode(text)) {
    prefs.SetInt(LANG_KEY, l->stored);
    engine::Log::Info("LocaleManager: stored language \"" + text + "\" kept as " + std::to_string(l->stored));
    return l->code;
  }
  engine::Log::Warning("LocaleManager: stored language \"" + engine::EscapeForLog(text) +
                       "\" is not one of ours, using the device's");
  return std::nullopt;
}

void LocaleManager::Initialize() {
  std::string chosen;
  // With an override the stored choice is not even read, so it stays untouched for later runs.
  if (!SystemLanguage::HasOverride()) chosen = StoredLanguage().value_or("");
  if (chosen.empty()) {
    // --lang speaks for the run, over the device language a caller may have set.
    const std::string system =
        SystemLanguage::HasOverride() || !systemLanguage_ ? SystemLanguage::Current() : *systemLanguage_;
    chosen = GameLanguages::ForDevice(system).code;
  }
  std::optional<CommonTypes::LocaleData> data = LoadLocaleData(chosen);
  if (data) {
    currentLanguage_ = chosen;
  } else {
    // English is the last resort. If it fails too, the code is still EN, no table is built and Get
    // returns SIDs.
    data = LoadLocaleData(Constants::Lang::EN);
    currentLanguage_ = Constants::Lang::EN;
  }
  InitLocaleDictionary(data ? &*data : nullptr);
  LoadFallback();
}

void LocaleManager::LoadFallback() {
  // Must run after currentLanguage_ is set. The old table is dropped first, so a switch to English
  // leaves no second copy behind: the main table is then already English.
  englishDictionary_.reset();
  if (currentLanguage_ == Constants::Lang::EN) return;
  std::optional<CommonTypes::LocaleData> english = LoadLocaleData(Constants::Lang::EN);
  if (!english) return;
  std::vector<Lumakit::LocaleFile::Entry> entries;
  for (const auto& e : english->Data) entries.push_back({e.SID, e.LString});
  if (auto dict = Lumakit::LocaleFile::BuildDictionary(entries)) englishDictionary_ = std::move(*dict);
}

bool LocaleManager::ChangeLanguage(const std::string& code) {
  if (!IsGameLanguage(code)) return false;
  // Loads before touching the table in use, so a missing, broken or empty file leaves the old
  // language working.
  std::optional<CommonTypes::LocaleData> data = LoadLocaleData(code);
  if (!data || data->Data.empty()) {
    engine::Log::Error("LocaleManager: cannot load the language \"" + code + "\"; keeping " + currentLanguage_);
    return false;
  }
  CurrentLocaleDictionary.reset();
  InitLocaleDictionary(&*data);
  currentLanguage_ = code;
  LoadFallback();
  if (engine::World* world = GetWorld()) {
    GameContext::Of(*world).Prefs().SetInt(LANG_KEY, GameLanguages::FromCode(code)->stored);
    // Comes after both tables are in place, since Refresh looks texts up at once; true takes in
    // inactive labels too.
    for (LocaleText* label : world->FindObjectsOfType<LocaleText>(true)) label->Refresh();
  }
  engine::Log::Info("LocaleManager: language " + code);
  return true;
}

std::optional<std::string> LocaleManager::Find(std::string_view sid, bool english) const {
  const auto& dict = english ? englishDictionary_ : CurrentLocaleDictionary;
  if (!dict) return std::nullopt;
  if (auto it = dict->find(std::string(sid)); it != dict->end()) return it->second;
  return std::nullopt;
}

std::string LocaleManager::Get(std::string_view SID, const char* /*LanguageCode*/) const {
  if (SID.empty()) return {};
  const std::string trimmed(Lumakit::LocaleFile::TrimSid(SID));
  if (auto text = Find(trimmed, false)) return *text;
  if (auto text = Find(trimmed, true)) return *text;
  return trimmed;
}

std::string LocaleManager::GetCount(std::string_view SID, long long count) const {
  const std::string trimmed(Lumakit::LocaleFile::TrimSid(SID));
  std::optional<std::string> text;
  for (bool english : {false, true}) {
    // Each language is searched with its own plural rule. The conditional makes a temporary
    // string, which the reference keeps alive for this pass.
    const std::string& code = english ? std::string(Constants::Lang::EN) : currentLanguage_;
    const char* form = GameLanguages::PluralSuffix(GameLanguages::PluralOf(code, count));
    // Order for SID_X when the form is few: SID_X#few, then SID_X, first in the loaded language
    // and then in English.
    if ((text = Find(trimmed + "#" + form, english)) || (text = Find(trimmed, english))) break;
  }
  std::string out = text.value_or(trimmed);
  // "{0} coins" with 5 becomes "5 coins"; only the first {0} is replaced, and a text without one
  // is returned as it is.
  if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(count));
  return out;
}

void LocaleManager::InitLocaleDictionary(const CommonTypes::LocaleData* data) {
  if (!data) return;
  std::vector<Lumakit::LocaleFile::Entry> entries;
  entries.reserve(data->Data.size());
  for (const auto& e : data->Data) entries.push_back({e.SID, e.LString});
  // BuildDictionary gives nullopt for no entries, and then the table in use stays.
  if (auto dict = Lumakit::LocaleFile::BuildDictionary(entries)) CurrentLocaleDictionary = std::move(*dict);
}

std::optional<CommonTypes::LocaleData> LocaleManager::LoadLocaleData(const std::string& languageCode) {
  // Made on first use, so a loader given earlier through SetResourceLoader wins.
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
  game.Hooks.initializeLocale = [] { LocaleManager::Instance()->Initialize(); };
  return *locale;
}

}  // namespace Vantora
