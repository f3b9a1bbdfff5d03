// The player's language: --lang for the run, else the stored choice, else the device; a change from the
// settings page stores "Lang" and relabels every localised label at once, inactive ones included.
#include <gtest/gtest.h>

#include <map>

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

const char* kEn = R"({"LanguageCode":"en","Data":[{"SID":"SID_HELLO","LString":"Hello"}]})";
const char* kRu = R"({"LanguageCode":"ru","Data":[{"SID":"SID_HELLO","LString":"Привет"}]})";

class LanguageChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context gets a pointer to the fixture's own store, so a test can plant a stored choice
    // and read back what the manager wrote.
    GameContext::Services services;
    services.prefs = &prefs;
    world.AddSystem<GameContext>(services);
  }
  // The override and the manager are reached through static calls and would carry into the next
  // test, so both are cleared here.
  void TearDown() override {
    SystemLanguage::SetOverride("");
    LocaleManager::Destroy(true);
  }
  // The device language and the loader are set before Initialize, which picks the language and
  // loads its table from them.
  LocaleManager* Start(const std::string& systemLanguage) {
    LocaleManager* manager = world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
    manager->SetSystemLanguage(systemLanguage);
    // The loader looks in the files map on each call, so a test can erase an entry later and make
    // the next load of that name fail with nullopt.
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
  std::map<std::string, std::string> files{{"Locale_en", kEn}, {"Locale_ru", kRu}};
};

TEST_F(LanguageChoiceTest, RunOptionThenStoredChoiceThenDevice) {
  struct Case {
    const char* option;  // --lang, "" for none
    const char* stored;  // "Lang", "" for none
    const char* device;
    const char* hello;
    const char* language;
  };
  // In {"en", "ru", "ru"} the run option beats both others and gives Hello. In {"", "", "de"} only
  // the device speaks, and as German has no table the result is English.
  const Case cases[] = {
      {"", "", "ru", "Привет", "ru"},   {"", "", "de", "Hello", "en"},     {"", "ru", "en", "Привет", "ru"},
      {"", "en", "ru", "Hello", "en"},  {"en", "ru", "ru", "Hello", "en"}, {"ru", "en", "en", "Привет", "ru"},
      {"", "xx", "ru", "Привет", "ru"},  // a stored value that is not ours is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("option ") + c.option + ", stored " + c.stored + ", device " + c.device);
    prefs.DeleteAll();
    // An empty entry leaves the key unset instead of storing an empty string.
    if (*c.stored) prefs.SetString(LocaleManager::LANG_KEY, c.stored);
    SystemLanguage::SetOverride(c.option);
    LocaleManager* manager = Start(c.device);
    EXPECT_EQ(manager->Get("SID_HELLO"), c.hello);
    EXPECT_EQ(manager->CurrentLanguage(), c.language);
    // The "" default equals c.stored when nothing was planted, and "xx" must still be there
    // although it was ignored.
    EXPECT_EQ(prefs.GetString(LocaleManager::LANG_KEY, ""), c.stored) << "starting stores nothing";
    LocaleManager::Destroy(true);
    world.Step(0.f);
  }
}

TEST_F(LanguageChoiceTest, ChangeStoresTheChoiceAndRelabelsAtOnce) {
  LocaleManager* manager = Start("en");
  engine::GameObject* shown = world.CreateObject("Shown");
  auto* text = shown->AddComponent<engine::Text>();
  // A label starts with the id as its text; LocaleText swaps it for the translation during the
  // step below.
  text->SetText("SID_HELLO");
  shown->AddComponent<LocaleText>();
  engine::GameObject* hidden = world.CreateObject("Hidden");
  auto* label = hidden->AddComponent<locale_test::TestLabel>();
  label->text = "SID_HELLO";
  hidden->AddComponent<LocaleText>();
  world.Step(1.f / 60);
  // The object is switched off only after its label has taken the English text, so the change
  // below has to reach an inactive object.
  hidden->SetActive(false);
  ASSERT_EQ(text->GetText(), "Hello");
  ASSERT_EQ(label->text, "Hello");

  EXPECT_TRUE(manager->ChangeLanguage("ru"));
  EXPECT_EQ(prefs.GetString(LocaleManager::LANG_KEY, ""), "ru");
  EXPECT_EQ(text->GetText(), "Привет");
  EXPECT_EQ(label->text, "Привет") << "inactive labels too";
  EXPECT_EQ(manager->Get("SID_HELLO"), "Привет");

  EXPECT_FALSE(manager->ChangeLanguage("de")) << "only our two languages";
  // English is still an accepted language, but its load now fails. The manager has to keep the
  // Russian table, the stored "ru" and the label texts.
  files.erase("Locale_en");
  EXPECT_FALSE(manager->ChangeLanguage("en")) << "a table that does not load changes nothing";
  EXPECT_EQ(manager->CurrentLanguage(), "ru");
  EXPECT_EQ(prefs.GetString(LocaleManager::LANG_KEY, ""), "ru");
  EXPECT_EQ(text->GetText(), "Привет");
}

}  // namespace
}  // namespace Vantora
