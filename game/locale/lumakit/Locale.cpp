/*
 * Runs a localiser whose loading is spread over frames by coroutines. Init settles the stored
 * preference, loads that language or English, builds the table, raises OnInitDone and only then
 * publishes the instance in I. ChangeLanguage loads first and, on success, replaces the table,
 * stores the language, updates the labels and raises its event. Both judge success by
 * LocaleData::LanguageCode, which stays empty when nothing usable was read.
 */
#include "game/locale/lumakit/Locale.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/locale/SystemLanguage.h"
#include "game/locale/lumakit/LumakitLocaleText.h"
#include "game/locale/lumakit/TimerFormat.h"
#include "game/locale/lumakit/UpperCase.h"
#include "game/platform/GameContext.h"

namespace Lumakit {

engine::Ref<Locale> Locale::I;

void Locale::Init() { StartRoutine(InitializeCoroutine()); }

std::string Locale::GetText(std::string_view sid) {
  if (Locale* loc = I.Get()) return loc->Get(sid);
  return std::string(sid);
}

std::string Locale::Get(std::string_view sid) const {
  if (sid.empty()) return {};
  const std::string trimmed(LocaleFile::TrimSid(sid));
  if (CurrentLocaleDictionary) {
    // Upper-casing happens at lookup, and the table keeps the file's spelling. A SID without an
    // entry comes back trimmed but not upper-cased.
    if (auto it = CurrentLocaleDictionary->find(trimmed); it != CurrentLocaleDictionary->end())
      return ToUpperText(it->second);
  }
  return trimmed;
}

void Locale::ChangeLanguage(Constants::Lang lang) { StartRoutine(ChangeLanguageCoroutine(lang)); }

// Splits the text at commas and keeps empty parts: "d,h,,s" arrives upper-cased from Get and gives
// "D", "H", "" and "S". Without a table entry the SID itself is the single part.
void Locale::SetTimePostfixes() {
  const std::string text = Get("SID_TIME_FORMAT");
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (engine::World* world = GetWorld()) TimerFormat::SetTimePostfixes(*world, parts);
}

Constants::Lang Locale::SystemLanguageToStr(std::string_view systemLanguage) {
  return systemLanguage == "ru" ? Constants::Lang::ru : Constants::Lang::en;
}

Constants::Lang Locale::StrToLang(std::string_view code) {
  if (auto lang = Constants::ParseLang(code)) return *lang;
  engine::Log::Warning("Unknown language code \"" + std::string(code) + "\"; using en");
  return Constants::Lang::en;
}

void Locale::UpdateTexts(const std::vector<LocaleText*>& texts) {
  for (LocaleText* t : texts)
    if (t) t->UpdateText(*this);
}

engine::Routine Locale::LoadLanguageData(std::string lang, std::shared_ptr<LocaleData> target) {
  // Nothing below runs before the next frame, so callers must co_await this routine before they
  // look at target.
  co_await engine::NextFrame{};
  const std::string name = "Locale_" + lang;
  if (!loader_) loader_ = DefaultTextResources(GetWorld());
  std::optional<LocaleFile> file;
  if (std::optional<std::string> text = loader_(name)) file = LocaleFile::Parse(*text, name);
  if (!file) {
    engine::Log::Error("[ERROR] Can't load Language Data with Lang = " + lang);
    co_return;
  }
  target->LanguageCode = file->languageCode;
  target->Data.clear();
  for (auto& e : file->entries) target->Data.emplace_back(std::move(e.sid), std::move(e.text));
}

void Locale::InitLocaleDictionary(const LocaleData& data) {
  std::vector<LocaleFile::Entry> entries;
  entries.reserve(data.Data.size());
  for (const LocaleEntry& e : data.Data) entries.push_back({e.SID, e.LString});
  // Having no entries yields nullopt, which keeps the previous table.
  if (auto dict = LocaleFile::BuildDictionary(entries)) CurrentLocaleDictionary = std::move(*dict);
}

void Locale::OnDestroy() {
  // Another instance may have been published since; only the current one withdraws itself.
  if (I.Get() == this) I.Reset();
}

engine::Routine Locale::InitializeCoroutine() {
  engine::PrefStore& prefs = Prefs();
  if (!prefs.HasKey(LANG_PREF_KEY)) {
    const std::string system = systemLanguage_ ? *systemLanguage_ : Vantora::SystemLanguage::Current();
    // Stored as the enum's number: "ru" becomes 1 and any other language, "ja" for one, becomes 0.
    prefs.SetInt(LANG_PREF_KEY, static_cast<int32_t>(SystemLanguageToStr(system)));
  }
  currentLanguage_ = StoredLanguage();

  auto data = std::make_shared<LocaleData>();
  co_await LoadLanguageData(std::string(Constants::ToCode(currentLanguage_)), data);
  if (data->LanguageCode.empty() && currentLanguage_ != Constants::Lang::en) {
    engine::Log::Error("Can't load locale " + std::string(Constants::ToCode(currentLanguage_)) +
                       ". Try to load English");
    co_await LoadLanguageData("en", data);
  }
  bool success = false;
  if (!data->LanguageCode.empty()) {
    InitLocaleDictionary(*data);
    // The code written in the file decides, not the one asked for; one that ParseLang does not
    // know counts as en.
    currentLanguage_ = StrToLang(data->LanguageCode);
    success = true;
  }
  OnInitDone.Raise(success);
  I = this;
  SetTimePostfixes();
}

engine::Routine Locale::ChangeLanguageCoroutine(Constants::Lang lang) {
  auto data = std::make_shared<LocaleData>();
  co_await LoadLanguageData(std::string(Constants::ToCode(lang)), data);
  // Leaves table, preference and labels as they were, and raises no event.
  if (data->LanguageCode.empty()) co_return;
  InitLocaleDictionary(*data);
  currentLanguage_ = StrToLang(data->LanguageCode);
  Prefs().SetInt(LANG_PREF_KEY, static_cast<int32_t>(currentLanguage_));

  std::vector<LocaleText*> texts;
  if (engine::GameObject* root = TextsRoot.Get()) {
    texts = root->GetComponentsInChildren<LocaleText>(/*includeInactive=*/true);
  } else if (engine::World* world = GetWorld()) {
    texts = world->FindObjectsOfType<LocaleText>(/*includeInactive=*/true);
  }
  // The table is already replaced here, and listeners of the event below find labels and postfixes
  // up to date.
  UpdateTexts(texts);
  SetTimePostfixes();
  OnLanguageChangedEvent.Raise();
}

engine::PrefStore& Locale::Prefs() {
  if (prefs_) return *prefs_;
  if (engine::World* world = GetWorld()) return Vantora::GameContext::Of(*world).Prefs();
  // Only a component outside any world gets here; its choice is not worth keeping.
  if (!ownPrefs_) ownPrefs_ = std::make_unique<engine::MemoryPrefStore>();
  return *ownPrefs_;
}

Constants::Lang Locale::StoredLanguage() {
  const int32_t stored = Prefs().GetInt(LANG_PREF_KEY, 0);
  // NUM is 2, so 0 and 1 pass, while 2 or -1 falls back to en.
  if (stored < 0 || stored >= static_cast<int32_t>(Constants::Lang::NUM)) {
    engine::Log::Warning("Stored language " + std::to_string(stored) + " is not a language; using en");
    return Constants::Lang::en;
  }
  return static_cast<Constants::Lang>(stored);
}

}  // namespace Lumakit
