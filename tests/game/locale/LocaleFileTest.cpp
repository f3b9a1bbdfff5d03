/*
 * Checks how locale JSON becomes a lookup table. Parse turns the text into a language code and a
 * list of entries, or into nothing when the text is no JSON object, and BuildDictionary makes the
 * table from those entries. The two can fail separately: a file may parse and still give no table.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/locale/lumakit/LocaleFile.h"

namespace Lumakit {
namespace {

TEST(LocaleFileTest, DictionaryRules) {
  const auto file = LocaleFile::Parse(R"({"LanguageCode":"en","Data":[
      {"SID":"SID_A","LString":"first"},
      null,
      {"SID":"","LString":"no id"},
      {"LString":"missing id"},
      {"SID":"SID_A","LString":"second"},
      {"SID":"SID_B"},
      {"SID":"SID_C","LString":"c"}]})",
                                      "Locale_en");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->languageCode, "en");
  const auto dict = LocaleFile::BuildDictionary(file->entries);
  ASSERT_TRUE(dict);
  // Seven list items leave three ids: the null, the empty id and the missing id are skipped, and
  // the second SID_A gives way to the first.
  EXPECT_EQ(dict->size(), 3u);
  EXPECT_EQ(dict->at("SID_A"), "first");  // the first entry of a SID wins
  // An entry with an id but no LString is kept with an empty text.
  EXPECT_EQ(dict->at("SID_B"), "");
  EXPECT_EQ(dict->at("SID_C"), "c");
}

TEST(LocaleFileTest, EmptyAndBrokenFiles) {
  struct Case {
    const char* name;
    const char* text;
    bool parses;
    bool hasTable;
    bool warns;
  };
  // Empty or blank text fails without a warning, while malformed text and a top-level array are
  // reported. An absent or mistyped Data counts as an empty list, so the file still parses.
  const Case cases[] = {
      {"empty text", "", false, false, false},
      {"blank text", " \n\t", false, false, false},
      {"not JSON", "SID_A=first", false, false, true},
      {"truncated", R"({"Data":[{"SID":"SID_A")", false, false, true},
      {"an array", R"([{"SID":"SID_A","LString":"a"}])", false, false, true},
      {"no entries", R"({"LanguageCode":"en","Data":[]})", true, false, false},
      {"no Data key", R"({"LanguageCode":"en"})", true, false, false},
      {"Data not a list", R"({"LanguageCode":"en","Data":"x"})", true, false, false},
      {"one entry", R"({"Data":[{"SID":"SID_A","LString":"a"}]})", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture cap;
    const auto file = LocaleFile::Parse(c.text, "Locale_xx");
    EXPECT_EQ(file.has_value(), c.parses);
    // The && keeps entries from being read when nothing was parsed.
    EXPECT_EQ(file && LocaleFile::BuildDictionary(file->entries).has_value(), c.hasTable);
    EXPECT_EQ(cap->Contains("Locale file Locale_xx is not a JSON object", engine::LogLevel::Warning), c.warns);
  }
}

TEST(LocaleFileTest, TrimSid) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Blanks, tabs and line ends go from both ends only; the space inside "SID A" stays.
  const Case cases[] = {{"SID_A", "SID_A"},     {"  SID_A", "SID_A"}, {"SID_A \r\n", "SID_A"},
                        {"\tSID A\t", "SID A"}, {"   ", ""},          {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(LocaleFile::TrimSid(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
}  // namespace Lumakit
