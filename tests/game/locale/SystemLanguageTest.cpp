#include <gtest/gtest.h>

#include <map>

#include "game/locale/SystemLanguage.h"

namespace Vantora {
namespace {

TEST(SystemLanguageTest, FirstSetVariableDecides) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* language;
  };
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "fr"},
      {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ru_RU.KOI8-R"}}, "ru"},
      {{{"LC_ALL", ""}, {"LANG", "ru"}}, "ru"},  // empty means unset
      {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "RU_ru"}}, "ru"},
      {{{"LANG", "sr_RS@latin"}}, "sr"},
      {{{"LANG", "??"}}, "en"},
  };
  for (const auto& c : cases) {
    const std::string language =
        SystemLanguage::FromEnvironment([&](std::string_view name) -> std::optional<std::string> {
          auto it = c.env.find(std::string(name));
          if (it == c.env.end()) return std::nullopt;
          return it->second;
        });
    EXPECT_EQ(language, c.language) << "case with " << c.env.size() << " variables, expecting " << c.language;
  }
}

TEST(SystemLanguageTest, OverrideWinsUntilCleared) {
  SystemLanguage::SetOverride("ru_RU");
  EXPECT_EQ(SystemLanguage::Current(), "ru");
  SystemLanguage::SetOverride("en");
  EXPECT_EQ(SystemLanguage::Current(), "en");
  SystemLanguage::SetOverride("");
  EXPECT_EQ(SystemLanguage::Current(), SystemLanguage::FromEnvironment());
}

}  // namespace
}  // namespace Vantora
