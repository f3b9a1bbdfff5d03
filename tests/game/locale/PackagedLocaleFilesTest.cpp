// The locale files that ship with the game hold every id the code asks for, in both languages.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Reflect.h"
#include "engine/storage/PackagedResources.h"
#include "game/locale/lumakit/LocaleFile.h"

namespace Lumakit {
namespace {

const std::string kSource = VANTORA_SOURCE_DIR;

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

bool HasCyrillic(const std::string& s) {
  // Cyrillic letters are U+0400..U+04FF: lead byte 0xD0..0xD3 in UTF-8.
  for (unsigned char c : s)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

class PackagedLocaleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PackagedResources resources(kSource + "/content/Resources");
    for (const char* code : {"en", "ru"}) {
      const std::string name = std::string("Locale_") + code;
      auto text = resources.LoadText(name);
      ASSERT_TRUE(text) << name;
      auto file = LocaleFile::Parse(*text, name);
      ASSERT_TRUE(file) << name;
      EXPECT_EQ(file->languageCode, code);
      files[code] = *file;
      tables[code] = *LocaleFile::BuildDictionary(file->entries);
    }
    std::ifstream catalogue(kSource + "/content/catalogue/catalogue.json");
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
  ASSERT_FALSE(packUIDs.empty());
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
      ASSERT_NE(it, table.end()) << id << " missing in Locale_" << code;
      EXPECT_FALSE(it->second.empty()) << id << " empty in Locale_" << code;
    }
  }
}

TEST_F(PackagedLocaleFilesTest, BothLanguagesHaveTheSameIdsOnceEach) {
  std::map<std::string, std::set<std::string>> ids;
  for (const auto& [code, file] : files) {
    for (const auto& e : file.entries) {
      EXPECT_FALSE(e.sid.empty()) << code;
      EXPECT_EQ(LocaleFile::TrimSid(e.sid), e.sid) << code;
      EXPECT_EQ(e.sid.rfind("SID_", 0), 0u) << e.sid;
      EXPECT_TRUE(ids[code].insert(e.sid).second) << e.sid << " twice in Locale_" << code;
    }
  }
  EXPECT_EQ(ids["en"], ids["ru"]);
}

TEST_F(PackagedLocaleFilesTest, TextsHaveTheFormTheirReadersExpect) {
  for (const auto& [code, table] : tables) {
    SCOPED_TRACE(code);
    const auto variants = Split(table.at("SID_UI_EXCLAMATION"));
    EXPECT_EQ(variants.size(), 6u);
    for (const auto& v : variants) {
      EXPECT_FALSE(v.empty());
      EXPECT_EQ(LocaleFile::TrimSid(v), v) << "variant with blanks: \"" << v << '"';
    }
    EXPECT_EQ(Split(table.at("SID_TIME_FORMAT")).size(), 4u);
    EXPECT_NE(table.at("SID_COMPLETE_TO_PROGRESS").find("{0}"), std::string::npos);
    EXPECT_NE(table.at("SID_SHARED_TO").find("{0}"), std::string::npos);
    EXPECT_NE(table.at("SID_SAVED_TO_FOLDER").find("{0}"), std::string::npos);
    EXPECT_NE(table.at("SID_DOWNLOADING").back(), ' ');  // the reader adds the blank
  }
}

TEST_F(PackagedLocaleFilesTest, RussianIsTranslated) {
  for (const auto& [sid, text] : tables["ru"]) {
    EXPECT_TRUE(HasCyrillic(text)) << sid << ": " << text;
    EXPECT_NE(text, tables["en"][sid]) << sid;
  }
}

}  // namespace
}  // namespace Lumakit
