// The locale files that ship with the game hold every id the code asks for, in every language.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Reflect.h"
#include "engine/core/Utf8.h"
#include "engine/storage/PackagedResources.h"
#include "game/locale/GameLanguages.h"
#include "game/locale/lumakit/LocaleFile.h"

namespace Lumakit {
namespace {

// The build supplies this directory, so the tests read the files in the source tree whatever the
// working directory is.
const std::string kSource = VANTORA_SOURCE_DIR;

// Keeps empty parts between commas but yields none after a final one: "a,,b" gives three parts,
// "a,b," gives two, and an empty string gives none.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

// One such byte is enough, since continuation bytes lie in 0x80..0xBF: "П" is 0xD0 0x9F. The bytes
// are read as unsigned because a signed char would be negative here and never match.
bool HasCyrillic(const std::string& s) {
  // Cyrillic letters are U+0400..U+04FF: lead byte 0xD0..0xD3 in UTF-8.
  for (unsigned char c : s)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

class PackagedLocaleFilesTest : public ::testing::Test {
 protected:
  // Loads each language's file afresh for every test. A failed ASSERT here keeps the test body
  // from running, so the tests can count on full maps.
  void SetUp() override {
    engine::PackagedResources resources(kSource + "/content/Resources");
    for (const Vantora::GameLanguage& language : Vantora::GameLanguages::All()) {
      const std::string code = language.code;
      const std::string name = "Locale_" + code;
      auto text = resources.LoadText(name);
      ASSERT_TRUE(text) << name;
      auto file = LocaleFile::Parse(*text, name);
      ASSERT_TRUE(file) << name;
      // Catches a file saved under another language's name.
      EXPECT_EQ(file->languageCode, code);
      // The raw entries are kept beside the dictionary because the dictionary holds one text per
      // id; repeated ids can be seen only here.
      files[code] = *file;
      tables[code] = *LocaleFile::BuildDictionary(file->entries);
    }
    std::ifstream catalogue(kSource + "/content/catalogue/catalogue.json");
    // With exceptions turned off, unreadable JSON gives a discarded value, which the object check
    // below then rejects.
    const engine::Json j = engine::Json::parse(catalogue, nullptr, false);
    ASSERT_TRUE(j.is_object());
    for (const auto& pack : j["PacksList"]) packUIDs.push_back(pack["packUID"].get<std::string>());
  }

  std::map<std::string, LocaleFile> files;
  std::map<std::string, LocaleDictionary> tables;
  std::vector<std::string> packUIDs;
};

TEST_F(PackagedLocaleFilesTest, EveryIdTheCodeUsesIsThere) {
  std::vector<std::string> ids = {
      "SID_DOWNLOAD",       "SID_DOWNLOADING",  "SID_NO_INTERNET", "SID_NO_ADS", "SID_COMPLETE_TO_PROGRESS",
      "SID_UI_EXCLAMATION", "SID_DIFF_0",       "SID_DIFF_1",      "SID_DIFF_2", "SID_TUTOR_HINT_3",
      "SID_TUTOR_HINT_4",   "SID_TUTOR_HINT_5", "SID_TIME_FORMAT"};
  // With no packs the next loop would add nothing and the test would pass without checking a pack
  // title.
  ASSERT_FALSE(packUIDs.empty());
  // Pack ids are built from the catalogue, so a new pack needs its "SID_" text in every language.
  for (const auto& uid : packUIDs) ids.push_back("SID_" + uid);
  // The main scene's information box and the share confirmation.
  for (const char* id : {"SID_INFO", "SID_PUZZLE_NOT_LOADED", "SID_SHARED_TO"}) ids.push_back(id);
  // The hint's caption and "no video" message, the download's units and outcomes, the share's folder.
  for (const char* id : {"SID_NO_VIDEO_TRY_SOON", "SID_HINT_CLOSER", "SID_UNIT_KB", "SID_UNIT_MB", "SID_PACK_READY",
                         "SID_DOWNLOAD_FAILED", "SID_SAVED_TO_FOLDER"})
    ids.push_back(id);
  for (const auto& [code, table] : tables) {
    for (const auto& id : ids) {
      auto it = table.find(id);
      // Has to be an ASSERT, as the iterator is read on the next line; the test therefore ends at
      // the first missing id.
      ASSERT_NE(it, table.end()) << id << " missing in Locale_" << code;
      EXPECT_FALSE(it->second.empty()) << id << " empty in Locale_" << code;
    }
  }
}

// Every language has the ids of English once each; a count's forms ("SID_X#few") stand beside their plain id.
TEST_F(PackagedLocaleFilesTest, EveryLanguageHasTheSameIdsOnceEach) {
  std::map<std::string, std::set<std::string>> ids;
  for (const auto& [code, file] : files) {
    for (const auto& e : file.entries) {
      EXPECT_FALSE(e.sid.empty()) << code;
      // Lookups trim the id they are given but not the ids in the file, so an entry with blanks
      // around its id would never be found.
      EXPECT_EQ(LocaleFile::TrimSid(e.sid), e.sid) << code;
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(e.sid.rfind("SID_", 0), 0u) << e.sid;
      EXPECT_TRUE(ids[code].insert(e.sid).second) << e.sid << " twice in Locale_" << code;
    }
  }
  // Leaves out the plural forms, since languages need different ones: Russian has few and many,
  // English does not. Only the plain ids must agree.
  auto plain = [](const std::set<std::string>& all) {
    std::set<std::string> out;
    for (const auto& id : all)
      if (id.find('#') == std::string::npos) out.insert(id);
    return out;
  };
  for (const auto& [code, all] : ids) {
    EXPECT_EQ(plain(all), plain(ids["en"])) << "Locale_" << code;
    for (const auto& id : all) {
      const size_t hash = id.find('#');
      if (hash == std::string::npos) continue;
      // For "SID_X#few" this looks for "SID_X", and the form checked below is "few".
      EXPECT_TRUE(all.count(id.substr(0, hash))) << id << " without its plain id in Locale_" << code;
      const std::string form = id.substr(hash + 1);
      // These are the four suffixes GameLanguages::PluralSuffix gives; another spelling would not
      // be found for any count.
      EXPECT_TRUE(form == "one" || form == "few" || form == "many" || form == "other") << id;
    }
  }
}

TEST_F(PackagedLocaleFilesTest, TextsHaveTheFormTheirReadersExpect) {
  for (const auto& [code, table] : tables) {
    SCOPED_TRACE(code);
    const auto variants = Split(table.at("SID_UI_EXCLAMATION"));
    // The number of variants is fixed across languages, so a comma inside a translated variant
    // would break it into two and fail here.
    EXPECT_EQ(variants.size(), 6u);
    for (const auto& v : variants) {
      EXPECT_FALSE(v.empty());
      EXPECT_EQ(LocaleFile::TrimSid(v), v) << "variant with blanks: \"" << v << '"';
    }
    EXPECT_EQ(Split(table.at("SID_TIME_FORMAT")).size(), 4u);
    // Without "{0}" the value would have no place in the text.
    EXPECT_NE(table.at("SID_COMPLETE_TO_PROGRESS").find("{0}"), std::string::npos);
    EXPECT_NE(table.at("SID_SHARED_TO").find("{0}"), std::string::npos);
    EXPECT_NE(table.at("SID_SAVED_TO_FOLDER").find("{0}"), std::string::npos);
    EXPECT_NE(table.at("SID_DOWNLOADING").back(), ' ');  // the reader adds the blank
    for (const auto& [sid, text] : table) {
      // A plural form exists to carry a number, so each one needs the place for it.
      if (sid.find('#') != std::string::npos) {
        EXPECT_NE(text.find("{0}"), std::string::npos) << sid;
      }
    }
  }
}

// Stricter than the check for the other languages: every Russian text must hold a Cyrillic letter
// and differ from English, with no share of exceptions.
TEST_F(PackagedLocaleFilesTest, RussianIsTranslated) {
  for (const auto& [sid, text] : tables["ru"]) {
    EXPECT_TRUE(HasCyrillic(text)) << sid << ": " << text;
    EXPECT_NE(text, tables["en"][sid]) << sid;
  }
}

// Each translation is written in its own script and differs from English (a few words, such as "OK", may not).
TEST_F(PackagedLocaleFilesTest, EveryLanguageIsTranslated) {
  // DecodeUtf8 moves pos past the character it reads, which is why the loop has no step of its
  // own. Both bounds are included, and one character in the range is enough.
  auto inRange = [](const std::string& s, char32_t lo, char32_t hi) {
    for (size_t pos = 0; pos < s.size();)
      if (const char32_t c = engine::DecodeUtf8(s, pos); c >= lo && c <= hi) return true;
    return false;
  };
  auto script = [&](const std::string& code, const std::string& text) {
    if (code == "ru" || code == "uk") return inRange(text, 0x0400, 0x04FF);
    // Japanese may be written in kana (the first range) or in Chinese characters (the second), so
    // a text with either passes. Chinese is held to the second range alone.
    if (code == "ja") return inRange(text, 0x3040, 0x30FF) || inRange(text, 0x4E00, 0x9FFF);
    if (code == "ko") return inRange(text, 0xAC00, 0xD7A3);
    if (code == "zh") return inRange(text, 0x4E00, 0x9FFF);
    // For these languages the script count stays at zero, and only the comparison with English can
    // fail.
    return true;  // Latin letters like English's
  };
  for (const auto& [code, table] : tables) {
    if (code == "en") continue;
    size_t same = 0, foreign = 0;
    for (const auto& [sid, text] : table) {
      // An id English lacks, such as a "#few" form, reads as an empty text here and so counts as
      // different.
      same += text == tables["en"][sid] ? 1 : 0;
      foreign += script(code, text) ? 0 : 1;
    }
    // Allows up to a tenth, multiplied out to avoid rounding: of 40 texts 4 may match English (40
    // <= 40), but 5 may not (50 > 40).
    EXPECT_LE(same * 10, table.size()) << "Locale_" << code << ": " << same << " texts as in English";
    EXPECT_LE(foreign * 10, table.size()) << "Locale_" << code << ": " << foreign << " texts not in its script";
  }
}

}  // namespace
}  // namespace Lumakit
