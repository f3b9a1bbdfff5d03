#include "game/locale/LocaleManager.h"

#include "game/content/Constants.h"
#include "game/core/Game.h"
#include "game/locale/SystemLanguage.h"

namespace Vantora {

void LocaleManager::Initialize() {
  const std::string system = systemLanguage_ ? *systemLanguage_ : SystemLanguage::Current();
  const char* code = SystemLanguage::IsRussian(system) ? Constants::Lang::RU : Constants::Lang::EN;
  std::optional<CommonTypes::LocaleData> data = LoadLocaleData(code);
  if (!data) data = LoadLocaleData(Constants::Lang::EN);
  InitLocaleDictionary(data ? &*data : nullptr);
}

std::string LocaleManager::Get(std::string_view SID, const char* /*LanguageCode*/) const {
  if (SID.empty()) return {};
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
