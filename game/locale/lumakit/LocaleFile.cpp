#include "game/locale/lumakit/LocaleFile.h"

#include "engine/core/Reflect.h"
#include "engine/log/Log.h"

namespace Lumakit {

namespace {

std::string StringOr(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  return (it != object.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

bool IsBlank(std::string_view s) { return LocaleFile::TrimSid(s).empty(); }

}  // namespace

std::optional<LocaleFile> LocaleFile::Parse(std::string_view text, std::string_view resourceName) {
  if (IsBlank(text)) return std::nullopt;
  const engine::Json j = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Warning("Locale file " + std::string(resourceName) + " is not a JSON object; it is ignored");
    return std::nullopt;
  }
  LocaleFile file;
  file.languageCode = StringOr(j, "LanguageCode");
  auto data = j.find("Data");
  if (data != j.end() && data->is_array()) {
    for (const auto& e : *data) {
      if (!e.is_object()) continue;
      file.entries.push_back({StringOr(e, "SID"), StringOr(e, "LString")});
    }
  }
  return file;
}

std::optional<LocaleDictionary> LocaleFile::BuildDictionary(const std::vector<Entry>& entries) {
  if (entries.empty()) return std::nullopt;
  LocaleDictionary dict;
  for (const Entry& e : entries) {
    if (e.sid.empty()) continue;
    dict.try_emplace(e.sid, e.text);
  }
  return dict;
}

std::string_view LocaleFile::TrimSid(std::string_view sid) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t first = sid.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = sid.find_last_not_of(kSpace);
  return sid.substr(first, last - first + 1);
}

}  // namespace Lumakit
