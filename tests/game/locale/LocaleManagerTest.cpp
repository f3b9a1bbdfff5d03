/*
 * Checks which table LocaleManager takes for a device language, how it looks up an id, what it
 * falls back on, and how LocaleText fills a label from it. The fixture's Start feeds the manager
 * from an in-memory map of files, so a test that needs other files changes the map before calling
 * Start. The manager is a single shared instance, so tests that loop over cases destroy it after
 * each one.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "tests/game/locale/TestLabel.h"

namespace Vantora {
namespace {

using locale_test::TestLabel;

// LookupRules relies on the repeated SID_TWICE and on the blanks kept inside the padded id.
const char* kEn = R"({"LanguageCode":"en","Data":[
  {"SID":"SID_HELLO","LString":"Hello"},
  {"SID":"SID_TWICE","LString":"first"},
  {"SID":"SID_TWICE","LString":"second"},
  {"SID":"  SID_PADDED  ","LString":"stored with blanks"}]})";
const char* kRu = R"({"LanguageCode":"ru","Data":[{"SID":"SID_HELLO","LString":"Привет"}]})";

class LocaleManagerTest : public ::testing::Test {
 protected:
  // Takes up the existing manager if there is one, else creates it in the world. Initialize comes
  // last, once the language and the loader it works from are set.
  LocaleManager* Start(const std::string& systemLanguage) {
    LocaleManager* manager = LocaleManager::Exist()
                                 ? LocaleManager::Instance()
                                 : world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
    manager->SetSystemLanguage(systemLanguage);
    // The map is searched at each call, not copied here, so the loader sees whatever the test has
    // put into it.
    manager->SetResourceLoader([this](std::string_view name) -> std::optional<std::string> {
      auto it = files.find(std::string(name));
      // No value means a missing file; a file that exists but is empty comes back as an empty
      // string. The fallback test covers both.
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
    manager->Initialize();
    return manager;
  }

  engine::World world;
  std::map<std::string, std::string> files{{"Locale_en", kEn}, {"Locale_ru", kRu}};
};

TEST_F(LocaleManagerTest, DeviceLanguageChoosesTheFile) {
  struct Case {
    const char* system;
    const char* hello;
  };
  // There is no table for "de" or "fr" in the map, so they end in English just as the empty
  // language does.
  const Case cases[] = {{"ru", "Привет"}, {"en", "Hello"}, {"de", "Hello"}, {"fr", "Hello"}, {"", "Hello"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    LocaleManager* manager = Start(c.system);
    EXPECT_EQ(manager->Get("SID_HELLO"), c.hello);  // as stored: no change of case
    // Otherwise the next Start would find this manager and reuse it.
    LocaleManager::Destroy(true);
  }
}

TEST_F(LocaleManagerTest, LookupRules) {
  LocaleManager* manager = Start("en");
  struct Case {
    const char* sid;
    const char* text;
  };
  // The asked id is trimmed before the search and the stored one is not, so the padded entry
  // cannot be reached even by its exact spelling: the blanks are gone from the question only.
  const Case cases[] = {
      {"SID_HELLO", "Hello"},
      {" SID_HELLO", "Hello"},
      {"SID_HELLO \t\n", "Hello"},
      {"SID_TWICE", "first"},             // the first entry of a SID wins
      {"  SID_Missing ", "SID_Missing"},  // no entry: the trimmed id
      {"SID_PADDED", "SID_PADDED"},       // ids in the file are not trimmed
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(manager->Get(c.sid, nullptr), c.text) << '"' << c.sid << '"';
  EXPECT_EQ(manager->Get("SID_HELLO", "ru"), "Hello");  // the language argument is not used
}

TEST_F(LocaleManagerTest, UnusableFilesFallBackToEnglishThenToIds) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* hello;
  };
  // The device is Russian in each row. A missing, empty or broken Russian file gives the English
  // text; when English cannot be read either, Get returns the id itself.
  const Case cases[] = {
      {"Russian missing", {{"Locale_en", kEn}}, "Hello"},
      {"Russian empty", {{"Locale_en", kEn}, {"Locale_ru", ""}}, "Hello"},
      {"Russian broken", {{"Locale_en", kEn}, {"Locale_ru", "{\"Data\":[{\"SID\":"}}, "Hello"},
      {"nothing at all", {}, "SID_HELLO"},
      {"English broken too", {{"Locale_en", "not json"}, {"Locale_ru", "["}}, "SID_HELLO"},
      // A readable file without entries is data: Russian it stays, and English stands behind it for every text,
      // as for any text a translation lacks.
      {"Russian without entries", {{"Locale_en", kEn}, {"Locale_ru", R"({"LanguageCode":"ru","Data":[]})"}}, "Hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before Start, which loads from this map.
    files = c.files;
    LocaleManager* manager = Start("ru");
    EXPECT_EQ(manager->Get("SID_HELLO"), c.hello);
    LocaleManager::Destroy(true);
  }
}

TEST_F(LocaleManagerTest, EmptyDataKeepsThePreviousTable) {
  LocaleManager* manager = Start("en");
  CommonTypes::LocaleData empty;
  // Neither an empty table nor a null pointer may clear the entries already loaded.
  manager->InitLocaleDictionary(&empty);
  manager->InitLocaleDictionary(nullptr);
  EXPECT_EQ(manager->Get("SID_HELLO"), "Hello");
}

TEST_F(LocaleManagerTest, LabelsTakeTheirTextAtCreation) {
  Start("ru");
  auto* go = world.CreateObject("Title");
  auto* label = go->AddComponent<TestLabel>();
  // The label holds the id, here with blanks to be trimmed, before LocaleText is added, so it is
  // there whenever LocaleText reads it.
  label->text = " SID_HELLO ";
  go->AddComponent<LocaleText>();
  world.Step(0.016f);
  EXPECT_EQ(label->text, "Привет");
}

TEST_F(LocaleManagerTest, LabelsReportWhatTheyLack) {
  // Created first so that the errors of both steps are caught.
  engine::ScopedLogCapture cap;
  auto* early = world.CreateObject("Early");
  early->AddComponent<TestLabel>()->text = "SID_HELLO";
  early->AddComponent<LocaleText>();
  world.Step(0.016f);
  // With no manager yet, the error names the object and the label keeps its id as text.
  EXPECT_TRUE(cap->Contains("[ERROR] Early Locale Text -> LocaleManager is not initialized!", engine::LogLevel::Error));
  EXPECT_EQ(early->GetComponent<TestLabel>()->text, "SID_HELLO");

  // Now that a manager exists, the error for "Bare" can only come from its lack of a text
  // component.
  Start("en");
  world.CreateObject("Bare")->AddComponent<LocaleText>();
  world.Step(0.016f);
  EXPECT_TRUE(
      cap->Contains("LocaleText on \"Bare\" must sit on an object with a text component", engine::LogLevel::Error));
}

}  // namespace
}  // namespace Vantora
