// The player's language: --lang for the run, else the stored choice, else the device; a change from the
// settings page stores "Lang" and relabels every localised label at once, inactive ones included.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/ui/Text.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "game/locale/SystemLanguage.h"
#include "game/platform/GameContext.h"
#include "tests/game/locale/TestLabel.h"

namespace Vantora {
namespace {

const char* kEn = R"({"LanguageCode":"en","Data":[{"SID":"SID_HELLO","LString":"Hello"},
  {"SID":"SID_ONLY_EN","LString":"Only in English"},{"SID":"SID_LEFT","LString":"{0} left"},
  {"SID":"SID_LEFT#one","LString":"{0} puzzle left"},{"SID":"SID_LEFT#other","LString":"{0} puzzles left"}]})";
const char* kRu = R"({"LanguageCode":"ru","Data":[{"SID":"SID_HELLO","LString":"Привет"},
  {"SID":"SID_LEFT","LString":"осталось: {0}"},{"SID":"SID_LEFT#one","LString":"остался {0} пазл"},
  {"SID":"SID_LEFT#few","LString":"осталось {0} пазла"},{"SID":"SID_LEFT#many","LString":"осталось {0} пазлов"}]})";
const char* kDe = R"({"LanguageCode":"de","Data":[{"SID":"SID_HELLO","LString":"Hallo"}]})";
const char* kJa = R"({"LanguageCode":"ja","Data":[{"SID":"SID_HELLO","LString":"こんにちは"},
  {"SID":"SID_LEFT","LString":"あと{0}個"}]})";

class LanguageChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::Services services;
    services.prefs = &prefs;
    world.AddSystem<GameContext>(services);
  }
  void TearDown() override { LocaleManager::Destroy(true); }
  LocaleManager* Start(const std::string& systemLanguage) {
    LocaleManager* manager = world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
    manager->SetSystemLanguage(systemLanguage);
    manager->SetResourceLoader([this](std::string_view name) -> std::optional<std::string> {
      auto it = files.find(std::string(name));
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
    manager->Initialize();
    return manager;
  }

  engine::World world;
  engine::MemoryPrefStore prefs;
  std::map<std::string, std::string> files{
      {"Locale_en", kEn}, {"Locale_ru", kRu}, {"Locale_de", kDe}, {"Locale_ja", kJa}};
};

// "Lang" holds the language's integer (English 0, Russian 1, then the others); older versions kept the code as
// text, which is read once and kept as its integer.
TEST_F(LanguageChoiceTest, RunOptionThenStoredChoiceThenDevice) {
  struct Case {
    const char* option;            // --lang, "" for none
    std::optional<int> storedInt;  // "Lang" as an integer
    const char* storedText;        // "Lang" as an older text, "" for none
    const char* device;
    const char* hello;
    const char* language;
    std::optional<int> storedAfter;  // the integer under "Lang" once started, none when it is no integer
  };
  const Case cases[] = {
      {"", {}, "", "ru", "Привет", "ru", {}},         {"", {}, "", "de", "Hallo", "de", {}},
      {"", {}, "", "xx", "Hello", "en", {}},  // a language we do not speak
      {"", {}, "", "pt", "Hello", "en", {}},  // ours, but its table does not load: English
      {"", 1, "", "en", "Привет", "ru", 1},           {"", 2, "", "ru", "Hallo", "de", 2},
      {"", 10, "", "en", "こんにちは", "ja", 10},     {"", 0, "", "ru", "Hello", "en", 0},
      {"", 99, "", "ru", "Привет", "ru", 99},   // not ours: the device's, the stored value left alone
      {"", {}, "ru", "en", "Привет", "ru", 1},  // an older text, kept as its integer
      {"", {}, "en", "ru", "Hello", "en", 0},         {"", {}, "xx", "ru", "Привет", "ru", {}},
      {"en", 1, "", "ru", "Hello", "en", 1},  // --lang is for this run only
      {"ja", {}, "ru", "ru", "こんにちは", "ja", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("option ") + c.option + ", stored " +
                 (c.storedInt ? std::to_string(*c.storedInt) : std::string(c.storedText)) + ", device " + c.device);
    prefs.DeleteAll();
    if (c.storedInt) prefs.SetInt(LocaleManager::LANG_KEY, *c.storedInt);
    if (*c.storedText) prefs.SetString(LocaleManager::LANG_KEY, c.storedText);
    SystemLanguage::SetOverride(world, c.option);
    LocaleManager* manager = Start(c.device);
    EXPECT_EQ(manager->Get("SID_HELLO"), c.hello);
    EXPECT_EQ(manager->CurrentLanguage(), c.language);
    if (c.storedAfter) {
      EXPECT_EQ(prefs.GetInt(LocaleManager::LANG_KEY, -1), *c.storedAfter);
    } else {
      EXPECT_EQ(prefs.GetInt(LocaleManager::LANG_KEY, -1), -1);
      EXPECT_EQ(prefs.GetString(LocaleManager::LANG_KEY, ""), c.storedText) << "left as it was";
    }
    LocaleManager::Destroy(true);
    world.Step(0.f);
  }
}

TEST_F(LanguageChoiceTest, ChangeStoresTheChoiceAndRelabelsAtOnce) {
  LocaleManager* manager = Start("en");
  engine::GameObject* shown = world.CreateObject("Shown");
  auto* text = shown->AddComponent<engine::Text>();
  text->SetText("SID_HELLO");
  shown->AddComponent<LocaleText>();
  engine::GameObject* hidden = world.CreateObject("Hidden");
  auto* label = hidden->AddComponent<locale_test::TestLabel>();
  label->text = "SID_HELLO";
  hidden->AddComponent<LocaleText>();
  // A text code builds from the language: a count.
  engine::GameObject* built = world.CreateObject("Built");
  auto* count = built->AddComponent<engine::Text>();
  LocaleText::Show(count, [] { return LocaleManager::Instance()->GetCount("SID_LEFT", 3); });
  world.Step(1.f / 60);
  hidden->SetActive(false);
  ASSERT_EQ(text->GetText(), "Hello");
  ASSERT_EQ(label->text, "Hello");
  ASSERT_EQ(count->GetText(), "3 puzzles left") << "the built text is not taken for a SID";

  EXPECT_TRUE(manager->ChangeLanguage("ru"));
  EXPECT_EQ(prefs.GetInt(LocaleManager::LANG_KEY, -1), 1);
  EXPECT_EQ(text->GetText(), "Привет");
  EXPECT_EQ(label->text, "Привет") << "inactive labels too";
  EXPECT_EQ(count->GetText(), "осталось 3 пазла");
  EXPECT_EQ(manager->Get("SID_HELLO"), "Привет");

  EXPECT_TRUE(manager->ChangeLanguage("de"));
  EXPECT_EQ(prefs.GetInt(LocaleManager::LANG_KEY, -1), 2);
  EXPECT_EQ(text->GetText(), "Hallo");
  EXPECT_EQ(count->GetText(), "3 puzzles left") << "a text the translation lacks comes in English";
  EXPECT_EQ(manager->Get("SID_ONLY_EN"), "Only in English");
  EXPECT_EQ(manager->Get("SID_NOWHERE"), "SID_NOWHERE");

  EXPECT_FALSE(manager->ChangeLanguage("xx")) << "only our languages";
  EXPECT_FALSE(manager->ChangeLanguage("fr")) << "a table that does not load changes nothing";
  EXPECT_EQ(manager->CurrentLanguage(), "de");
  EXPECT_EQ(prefs.GetInt(LocaleManager::LANG_KEY, -1), 2);
  EXPECT_EQ(text->GetText(), "Hallo");

  // The choice is the next start's language.
  LocaleManager::Destroy(true);
  world.Step(0.f);
  EXPECT_EQ(Start("ru")->CurrentLanguage(), "de");
}

TEST_F(LanguageChoiceTest, CountsTakeTheirLanguagesPluralForm) {
  struct Case {
    const char* language;
    long long count;
    const char* text;
  };
  const Case cases[] = {
      {"en", 1, "1 puzzle left"},     {"en", 0, "0 puzzles left"},     {"en", 2, "2 puzzles left"},
      {"ru", 1, "остался 1 пазл"},    {"ru", 21, "остался 21 пазл"},   {"ru", 11, "осталось 11 пазлов"},
      {"ru", 2, "осталось 2 пазла"},  {"ru", 24, "осталось 24 пазла"}, {"ru", 12, "осталось 12 пазлов"},
      {"ru", 5, "осталось 5 пазлов"}, {"ru", 0, "осталось 0 пазлов"},  {"ja", 7, "あと7個"},
      {"de", 1, "1 puzzle left"},  // no text in German: English, in English's form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
    prefs.DeleteAll();
    SystemLanguage::SetOverride(world, c.language);
    EXPECT_EQ(Start("en")->GetCount("SID_LEFT", c.count), c.text);
    LocaleManager::Destroy(true);
    world.Step(0.f);
  }
}

}  // namespace
}  // namespace Vantora
