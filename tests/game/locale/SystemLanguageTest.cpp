/*
 * Checks how the device language is found: from a list of preferred locales, from the desktop's
 * settings, and from an override that goes before both. Environment variables belong to the whole
 * process, so the test that changes them first saves and clears them through a guard object. The
 * override is tied to a World and must be gone once that World is.
 */
#include "game/locale/SystemLanguage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <iterator>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "game/platform/PreferredLocales.h"

namespace Vantora {
namespace {

TEST(SystemLanguageTest, FirstUsablePreferredLocaleDecides) {
  struct Case {
    std::vector<std::string> languages;
    const char* language;
  };
  // The language is what stands before "_", "." or "@", in lower case: "ru_RU.UTF-8" and "RU_ru"
  // both give "ru". Unusable entries are passed over, and "en" is the answer when none is left.
  // "sr" shows that the result need not be a language the game speaks.
  const Case cases[] = {
      {{}, "en"},
      {{"ru"}, "ru"},
      {{"ru_RU.UTF-8"}, "ru"},
      {{"de", "ru"}, "de"},
      {{"fr_FR", "ru"}, "fr"},
      {{"", "ru"}, "ru"},  // an empty entry is no choice
      {{"C", "ru"}, "ru"},
      {{"POSIX"}, "en"},
      {{"C.UTF-8"}, "en"},
      {{"RU_ru"}, "ru"},
      {{"sr_RS@latin"}, "sr"},
      {{"??", "ru"}, "ru"},
      {{"abcdefghijk"}, "en"},  // longer than any language code
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreferredLocales::FirstLanguage(c.languages), c.language)
        << c.languages.size() << " entries, expecting " << c.language;
  }
}

// Puts the locale variables back as they were.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* v = getenv(name);
      // Copied before unsetenv, which may invalidate the pointer. An unset variable is kept apart
      // from one set to an empty string.
      saved_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      // saved_[i] belongs to kNames[i] because the constructor filled it in the same order.
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
  std::vector<std::optional<std::string>> saved_;
};

// The system's list comes through SDL, which reads the desktop's settings: LANG is one of them.
TEST(SystemLanguageTest, SystemLanguageFollowsTheDesktopLocale) {
  // Also clears the other locale variables, so that LANG alone decides below.
  LocaleEnvironment restore;
  setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::FromSystem(), "ru");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::FromSystem(), "de");
  unsetenv("LANG");
  EXPECT_EQ(SystemLanguage::FromSystem(), "en");
}

TEST(SystemLanguageTest, OverrideWinsUntilClearedAndStaysWithItsRun) {
  {
    engine::World world;
    SystemLanguage::SetOverride(world, "ru_RU");
    EXPECT_EQ(SystemLanguage::Current(), "ru");
    SystemLanguage::SetOverride(world, "en");
    EXPECT_EQ(SystemLanguage::Current(), "en");
    SystemLanguage::SetOverride(world, "");
    EXPECT_EQ(SystemLanguage::Current(), SystemLanguage::FromSystem());
    // Left set on purpose as the World ends, so the checks below would see "ja" if it outlived its
    // run.
    SystemLanguage::SetOverride(world, "ja");
  }
  engine::World next;
  EXPECT_FALSE(SystemLanguage::HasOverride()) << "a new run starts without the last run's --lang";
  EXPECT_EQ(SystemLanguage::Current(), SystemLanguage::FromSystem());
}

}  // namespace
}  // namespace Vantora
