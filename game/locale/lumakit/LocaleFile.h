#pragma once
// Reading a locale file and turning its entries into a lookup table, shared by both localisers.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumakit {

using LocaleDictionary = std::unordered_map<std::string, std::string>;

struct LocaleFile {
  struct Entry {
    std::string sid;
    std::string text;
  };
  std::string languageCode;    // empty when the file has none
  std::vector<Entry> entries;  // in file order; entries that are not objects are dropped

  // nullopt, with a warning naming `resourceName`, when `text` is not a JSON object. An empty or blank text
  // is nullopt without a log line (an empty resource simply holds no data).
  static std::optional<LocaleFile> Parse(std::string_view text, std::string_view resourceName);

  // The table of `entries`: empty SIDs skipped, the first entry of a SID wins. nullopt for no entries at all,
  // so the caller can keep the table it had.
  static std::optional<LocaleDictionary> BuildDictionary(const std::vector<Entry>& entries);

  // `sid` without surrounding white space.
  static std::string_view TrimSid(std::string_view sid);
};

}  // namespace Lumakit
