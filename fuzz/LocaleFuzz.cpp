// Locale files from outside: parsed and built into a dictionary.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"
#include "game/locale/lumakit/LocaleFile.h"

// Passes the input as text to the locale parser and builds a dictionary when it parses; the log
// sinks are cleared once, on the first call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto file = Lumakit::LocaleFile::Parse(text, "fuzz.json")) Lumakit::LocaleFile::BuildDictionary(file->entries);
  return 0;
}
