/*
 * Runs the framework's localiser against in-memory files and preferences, so each case can decide
 * which languages exist and what was stored earlier. A test builds a Locale with its dependencies
 * injected, runs Init and steps the world until loading ends, then looks at the texts, the stored
 * "Lang" value and the reported result. Labels take part through LocaleText, which resolves the id
 * written in a label on a later world step. The published Locale is global, so tests that build
 * several in a loop destroy each one before making the next.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/locale/lumakit/Locale.h"
#include "game/locale/lumakit/LumakitLocaleText.h"
#include "game/locale/lumakit/TimerFormat.h"
#include "tests/game/locale/TestLabel.h"

namespace Lumakit {
namespace {

using locale_test::TestLabel;

// In this raw string the JSON escape \\N decodes to a backslash and a capital N, the line-break
// marker. Get upper-cases texts, and the marker is already in capitals, so it survives until the
// label turns it into a newline.
const char* kEn = R"({"LanguageCode":"en","Data":[
  {"SID":"SID_HELLO","LString":"Hello"},
  {"SID":"SID_TWO_LINES","LString":"one\\Ntwo"},
  {"SID":"SID_TIME_FORMAT","LString":"d,h,m,s"}]})";
const char* kRu = R"({"LanguageCode":"ru","Data":[
  {"SID":"SID_HELLO","LString":"Привет"},
  {"SID":"SID_TIME_FORMAT","LString":"д,ч,м,с"}]})";

class FrameworkLocaleTest : public ::testing::Test {
 protected:
  // Everything Init depends on is set here before it runs, including the listener that collects
  // its result. Tests that need a stored language or a missing file can arrange that before or
  // after this call, as long as it is before Init.
  Locale* MakeLocale(std::string systemLanguage) {
    auto* loc = world.CreateObject("Locale")->AddComponent<Locale>();
    loc->SetPrefStore(&prefs);
    loc->SetSystemLanguage(std::move(systemLanguage));
    // Looks into `files` at the time of each load, so erasing an entry later makes that language
    // unavailable from then on. Names come without an extension.
    loc->SetResourceLoader([this](std::string_view name) -> std::optional<std::string> {
      auto it = files.find(std::string(name));
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
    loc->OnInitDone.Add([this](bool ok) { initResults.push_back(ok); });
    return loc;
  }

  // Runs Init to its end (it waits a frame per file it reads).
  void InitAndSettle(Locale* loc) {
    loc->Init();
    // Four steps leave room for the longest case, where the wanted language fails and English is
    // read as a second file.
    for (int i = 0; i < 4; ++i) world.Step(0.016f);
  }

  // The id is written as the label's authored text before LocaleText is added; nothing is
  // translated until the world is next stepped.
  TestLabel* MakeLabel(const std::string& name, const std::string& sid, bool rich = false) {
    auto* go = world.CreateObject(name);
    auto* label = go->AddComponent<TestLabel>();
    label->text = sid;
    label->rich = rich;
    go->AddComponent<LocaleText>();
    return label;
  }

  engine::World world;
  engine::MemoryPrefStore prefs;
  std::map<std::string, std::string> files{{"Locale_en", kEn}, {"Locale_ru", kRu}};
  std::vector<bool> initResults;
};

TEST_F(FrameworkLocaleTest, FirstRunStoresTheSystemLanguageAndLoadsIt) {
  struct Case {
    const char* system;
    int32_t storedLang;
    const char* hello;
  };
  // The value 1 is Russian and 0 is English. Languages without a table, such as "de" and "fr", are
  // stored as 0, the language actually used.
  const Case cases[] = {{"ru", 1, "ПРИВЕТ"}, {"en", 0, "HELLO"}, {"de", 0, "HELLO"}, {"fr", 0, "HELLO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    // Without this, the value stored by the previous case would win over the system language of
    // this one.
    prefs.DeleteAll();
    initResults.clear();
    Locale* loc = MakeLocale(c.system);
    InitAndSettle(loc);
    EXPECT_EQ(prefs.GetInt("Lang", -1), c.storedLang);
    EXPECT_EQ(static_cast<int32_t>(loc->CurrentLanguage()), c.storedLang);
    EXPECT_EQ(loc->Get("SID_HELLO"), c.hello);
    EXPECT_EQ(initResults, std::vector<bool>{true});
    EXPECT_EQ(Locale::Get(), loc);
    world.DestroyImmediate(&loc->GetGameObject());
  }
}

TEST_F(FrameworkLocaleTest, StoredChoiceWinsOverTheSystemLanguage) {
  prefs.SetInt("Lang", 1);
  Locale* loc = MakeLocale("en");
  InitAndSettle(loc);
  EXPECT_EQ(loc->CurrentLanguage(), Constants::Lang::ru);
  EXPECT_EQ(loc->Get("SID_HELLO"), "ПРИВЕТ");
}

TEST_F(FrameworkLocaleTest, GetUpperCasesFoundTextsAndTrimsIds) {
  Locale* loc = MakeLocale("en");
  InitAndSettle(loc);
  struct Case {
    const char* sid;
    const char* text;
  };
  const Case cases[] = {
      {"SID_HELLO", "HELLO"},
      {"  SID_HELLO\t", "HELLO"},
      {" SID_Missing ", "SID_Missing"},  // not found: trimmed, case kept
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sid);
    EXPECT_EQ(loc->Get(c.sid), c.text);
    // The static shortcut must give the same result as the instance it looks up.
    EXPECT_EQ(Locale::GetText(c.sid), c.text);
  }
}

TEST_F(FrameworkLocaleTest, MissingLanguageFallsBackToEnglish) {
  // Removed from the map before Init, so the load of ru fails and English is read next.
  files.erase("Locale_ru");
  engine::ScopedLogCapture cap;
  Locale* loc = MakeLocale("ru");
  InitAndSettle(loc);
  EXPECT_TRUE(cap->Contains("[ERROR] Can't load Language Data with Lang = ru", engine::LogLevel::Error));
  EXPECT_TRUE(cap->Contains("Can't load locale ru. Try to load English", engine::LogLevel::Error));
  EXPECT_EQ(loc->CurrentLanguage(), Constants::Lang::en);
  EXPECT_EQ(loc->Get("SID_HELLO"), "HELLO");
  EXPECT_EQ(initResults, std::vector<bool>{true});
  EXPECT_EQ(prefs.GetInt("Lang", -1), 1);  // the choice is kept for when the file ships again
}

TEST_F(FrameworkLocaleTest, NothingLoadableStillPublishesAndReportsFailure) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
  };
  const Case cases[] = {
      {"no files", {}},
      {"broken JSON", {{"Locale_en", "{\"LanguageCode\": \"en\", \"Data\": ["}}},
      {"no language code", {{"Locale_en", R"({"Data":[{"SID":"SID_HELLO","LString":"Hello"}]})"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files = c.files;
    prefs.DeleteAll();
    initResults.clear();
    Locale* loc = MakeLocale("en");
    InitAndSettle(loc);
    EXPECT_EQ(initResults, std::vector<bool>{false});
    EXPECT_EQ(Locale::Get(), loc);
    // With no table loaded, a lookup returns the id itself, so callers still get a string to show.
    EXPECT_EQ(loc->Get("SID_HELLO"), "SID_HELLO");
    world.DestroyImmediate(&loc->GetGameObject());
  }
}

TEST_F(FrameworkLocaleTest, CorruptStoredLanguageFallsBackToEnglish) {
  // Outside the known values 0 and 1. The system language is set to Russian so that falling back
  // to English can be told apart from falling back to the system's choice.
  prefs.SetInt("Lang", 7);
  engine::ScopedLogCapture cap;
  Locale* loc = MakeLocale("ru");
  InitAndSettle(loc);
  EXPECT_EQ(loc->CurrentLanguage(), Constants::Lang::en);
  EXPECT_TRUE(cap->Contains("Stored language 7 is not a language; using en", engine::LogLevel::Warning));
}

TEST_F(FrameworkLocaleTest, TimePostfixesComeFromTheTable) {
  Locale* loc = MakeLocale("ru");
  InitAndSettle(loc);
  EXPECT_EQ(TimerFormat::TimeIds(), (std::vector<std::string>{"Д", "Ч", "М", "С"}));
  // 3725 s is 1 h, 2 min and 5 s. The short form shows hours and minutes with the second and third
  // postfixes of the table and drops the seconds.
  EXPECT_EQ(TimerFormat::ShortTime(3725), "01Ч 02М");
}

TEST_F(FrameworkLocaleTest, LabelsShowTheirTextOnceTheLocaleIsPublished) {
  TestLabel* early = MakeLabel("early", "SID_HELLO");
  world.Step(0.016f);  // creation step before the localiser exists: authored text stays
  EXPECT_EQ(early->text, "SID_HELLO");

  Locale* loc = MakeLocale("en");
  InitAndSettle(loc);
  TestLabel* plain = MakeLabel("plain", "SID_HELLO");
  TestLabel* lines = MakeLabel("lines", "SID_TWO_LINES");
  // Must be set before the step below, which is when the label's text is resolved.
  lines->GetGameObject().GetComponent<LocaleText>()->IsCheckForNewline = true;
  TestLabel* rich = MakeLabel("rich", " SID_HELLO ", /*rich=*/true);
  world.Step(0.016f);
  EXPECT_EQ(plain->text, "HELLO");
  EXPECT_EQ(lines->text, "ONE\nTWO");
  EXPECT_EQ(rich->text, "HELLO");
  // LocaleText keeps the id after the label's text has been replaced, which is what lets a later
  // language change find the new text.
  EXPECT_EQ(plain->GetGameObject().GetComponent<LocaleText>()->Sid, "SID_HELLO");
}

TEST_F(FrameworkLocaleTest, LabelWithoutTextComponentIsReported) {
  Locale* loc = MakeLocale("en");
  InitAndSettle(loc);
  engine::ScopedLogCapture cap;
  world.CreateObject("bare")->AddComponent<LocaleText>();
  world.Step(0.016f);
  EXPECT_TRUE(
      cap->Contains("LocaleText on \"bare\" must sit on an object with a text component", engine::LogLevel::Error));
}

TEST_F(FrameworkLocaleTest, ChangeLanguageRefreshesLabelsStoresTheChoiceAndNotifies) {
  Locale* loc = MakeLocale("en");
  InitAndSettle(loc);
  TestLabel* shown = MakeLabel("shown", "SID_HELLO");
  TestLabel* hidden = MakeLabel("hidden", "SID_HELLO");
  TestLabel* rich = MakeLabel("rich", "SID_HELLO", /*rich=*/true);
  TestLabel* given = MakeLabel("given", "SID_HELLO");
  world.Step(0.016f);
  given->GetGameObject().GetComponent<LocaleText>()->SetText("Custom", "SID_HELLO");
  // An inactive label must be refreshed as well, or it would come back in the old language when
  // shown again.
  hidden->GetGameObject().SetActive(false);
  int changed = 0;
  loc->OnLanguageChangedEvent.Add([&] { ++changed; });

  loc->ChangeLanguage(Constants::Lang::ru);
  // The change reads a file and so isn't finished when ChangeLanguage returns; the steps let the
  // load and the refresh complete.
  world.Step(0.016f);
  world.Step(0.016f);

  EXPECT_EQ(shown->text, "ПРИВЕТ");
  EXPECT_EQ(hidden->text, "ПРИВЕТ");
  EXPECT_EQ(rich->text, "HELLO");    // rich labels are not remembered
  EXPECT_EQ(given->text, "ПРИВЕТ");  // an explicit text is replaced by the SID's on a change
  EXPECT_EQ(prefs.GetInt("Lang", -1), 1);
  EXPECT_EQ(loc->CurrentLanguage(), Constants::Lang::ru);
  EXPECT_EQ(TimerFormat::TimeIds()[0], "Д");
  EXPECT_EQ(changed, 1);
}

TEST_F(FrameworkLocaleTest, ChangeToAMissingLanguageChangesNothing) {
  Locale* loc = MakeLocale("en");
  InitAndSettle(loc);
  // Removed after Init, so the failure happens during the change while the English table is
  // already in use. That table, the stored 0 and the listeners must all stay untouched.
  files.erase("Locale_ru");
  int changed = 0;
  loc->OnLanguageChangedEvent.Add([&] { ++changed; });
  loc->ChangeLanguage(Constants::Lang::ru);
  world.Step(0.016f);
  world.Step(0.016f);
  EXPECT_EQ(loc->CurrentLanguage(), Constants::Lang::en);
  EXPECT_EQ(loc->Get("SID_HELLO"), "HELLO");
  EXPECT_EQ(prefs.GetInt("Lang", -1), 0);
  EXPECT_EQ(changed, 0);
}

// The flag selects the extension: true gives .json and false gives .bytes. The base name is the
// one the resource loader is asked for.
TEST(FrameworkLocaleDataTest, FileNamesForTools) {
  EXPECT_EQ(LocaleData("ru").GetFileName(true), "Locale_ru.json");
  EXPECT_EQ(LocaleData("en").GetFileName(false), "Locale_en.bytes");
}

}  // namespace
}  // namespace Lumakit
