// The languages the game speaks: the integers "Lang" keeps (they must never change once shipped), each
// language's own name, the device language's choice, and the plural rules of counts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/locale/GameLanguages.h"

namespace Vantora {
namespace {

// Row i is checked against All()[i], so the table has to keep the order of the language list as
// well as its integers.
TEST(GameLanguages, StoredIntegersAndOwnNames) {
  struct Case {
    const char* code;
    int stored;
    const char* ownName;
  };
  const Case cases[] = {{"en", 0, "English"},    {"ru", 1, "Русский"},   {"de", 2, "Deutsch"},  {"fr", 3, "Français"},
                        {"es", 4, "Español"},    {"pt", 5, "Português"}, {"it", 6, "Italiano"}, {"pl", 7, "Polski"},
                        {"uk", 8, "Українська"}, {"tr", 9, "Türkçe"},    {"ja", 10, "日本語"},  {"ko", 11, "한국어"},
                        {"zh", 12, "简体中文"}};
  // Ends the test on a mismatch, because the loop indexes All() by row number and would run past a
  // shorter list.
  ASSERT_EQ(GameLanguages::All().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(GameLanguages::All()[i].code, c.code) << "the list's order";
    const GameLanguage* byCode = GameLanguages::FromCode(c.code);
    // Stops before the null pointer would be read on the next lines.
    ASSERT_NE(byCode, nullptr);
    EXPECT_EQ(byCode->stored, c.stored);
    EXPECT_STREQ(byCode->ownName, c.ownName);
    // Compares pointers: both lookups must lead to the same entry, not to equal copies.
    EXPECT_EQ(GameLanguages::FromStored(c.stored), byCode);
    EXPECT_STREQ(GameLanguages::ForDevice(c.code).code, c.code);
  }
  // FromCode and FromStored answer null for what they do not know. 13 is one past the last integer
  // and -1 one below the first, so neither may be clamped to an end.
  EXPECT_EQ(GameLanguages::FromCode("xx"), nullptr);
  EXPECT_EQ(GameLanguages::FromStored(13), nullptr);
  EXPECT_EQ(GameLanguages::FromStored(-1), nullptr);
  // ForDevice returns a reference or value rather than null, so an unknown or empty device
  // language comes out as English.
  EXPECT_STREQ(GameLanguages::ForDevice("nl").code, "en");
  EXPECT_STREQ(GameLanguages::ForDevice("").code, "en");
}

TEST(GameLanguages, PluralRules) {
  using F = PluralForm;
  struct Case {
    const char* code;
    long long n;
    PluralForm form;
  };
  // In Russian 21 and 101 take One but 11 and 111 take Many, so the last two digits count, not
  // just the last. Polish keeps One for 1 itself: 21 is Many there. French and Portuguese put 0
  // under One, English under Other. An unknown code follows the English rule.
  const Case cases[] = {
      {"en", 0, F::Other},  {"en", 1, F::One},   {"en", 2, F::Other}, {"de", 1, F::One},   {"tr", 1, F::One},
      {"tr", 5, F::Other},  {"fr", 0, F::One},   {"fr", 1, F::One},   {"fr", 2, F::Other}, {"pt", 0, F::One},
      {"pt", 2, F::Other},  {"ru", 1, F::One},   {"ru", 21, F::One},  {"ru", 101, F::One}, {"ru", 11, F::Many},
      {"ru", 111, F::Many}, {"ru", 2, F::Few},   {"ru", 4, F::Few},   {"ru", 22, F::Few},  {"ru", 12, F::Many},
      {"ru", 14, F::Many},  {"ru", 5, F::Many},  {"ru", 0, F::Many},  {"uk", 1, F::One},   {"uk", 3, F::Few},
      {"uk", 13, F::Many},  {"pl", 1, F::One},   {"pl", 21, F::Many}, {"pl", 2, F::Few},   {"pl", 22, F::Few},
      {"pl", 12, F::Many},  {"pl", 5, F::Many},  {"ja", 1, F::Other}, {"ko", 1, F::Other}, {"zh", 2, F::Other},
      {"xx", 1, F::One},    {"xx", 3, F::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(GameLanguages::PluralOf(c.code, c.n), c.form) << c.code << " " << c.n;
  // A set drops duplicates, so two forms sharing a suffix would leave fewer than four entries and
  // fail the comparison.
  const std::set<std::string> suffixes{GameLanguages::PluralSuffix(F::One), GameLanguages::PluralSuffix(F::Few),
                                       GameLanguages::PluralSuffix(F::Many), GameLanguages::PluralSuffix(F::Other)};
  EXPECT_EQ(suffixes, (std::set<std::string>{"one", "few", "many", "other"}));
}

}  // namespace
}  // namespace Vantora
