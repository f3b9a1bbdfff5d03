/*
 * Turns the JSON text of a locale file into entries, and entries into a lookup table. Parsing is
 * lenient inside the top-level object: missing or non-string fields become empty strings and a
 * missing Data array gives no entries, so a returned file may still lack a language code. Building
 * the table is a separate step, and entries without a SID drop out there.
 */
#include "game/locale/lumakit/LocaleFile.h"

#include "engine/core/JsonText.h"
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
  std::string error;
  const auto parsed = engine::ParseJsonText(text, error, engine::JsonLimits{size_t{16} << 20, 16});
  if (!parsed || !parsed->is_object()) {
    engine::Log::Warning("Locale file " + engine::EscapeForLog(resourceName) + " is not a JSON object (" +
                         (parsed ? std::string("another kind of value") : engine::EscapeForLog(error)) +
                         "); it is ignored");
    return std::nullopt;
  }
  const engine::Json& j = *parsed;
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
    // try_emplace leaves an existing key alone: "A" with "x" followed by "A" with "y" keeps "x".
    dict.try_emplace(e.sid, e.text);
  }
  return dict;
}

std::string_view LocaleFile::TrimSid(std::string_view sid) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t first = sid.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = sid.find_last_not_of(kSpace);
  // For " AB " first is 1 and last is 2, giving a length of 2. The view points into the caller's
  // text and must not outlive it.
  return sid.substr(first, last - first + 1);
}

}  // namespace Lumakit
