/*
 * Checks upper-casing of UTF-8 text across several scripts, and that bytes which are not valid
 * UTF-8 come through unchanged.
 */
#include <gtest/gtest.h>

#include "game/locale/lumakit/UpperCase.h"

namespace Lumakit {
namespace {

TEST(UpperCaseTest, CapitalisesTheScriptsOfTheGamesLanguages) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"Great!", "GREAT!"},
      {"Отлично! Ещё раз", "ОТЛИЧНО! ЕЩЁ РАЗ"},
      {"ёжик", "ЁЖИК"},
      {"д,ч,м,с", "Д,Ч,М,С"},
      {"straße", "STRAßE"},  // no single capital; kept
      {"çà ÿ", "ÇÀ Ÿ"},
      {"łódź", "ŁÓDŹ"},
      {"ıi", "II"},
      {"αβγ ς", "ΑΒΓ Σ"},
      {"{0} more", "{0} MORE"},
      {"ALREADY 123", "ALREADY 123"},
      {"fox 🦊", "FOX 🦊"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ToUpperText(c.in), c.out);
  }
}

TEST(UpperCaseTest, IllFormedBytesPassThrough) {
  // The C3 lacks its continuation byte and FF is never valid, so both stay, while D0 B4 (д)
  // becomes D0 94 (Д). The literal is split because "b" would be read as part of the hex escape.
  const std::string bad = std::string("a\xC3") + "b\xFF\xD0\xB4";
  EXPECT_EQ(ToUpperText(bad), std::string("A\xC3") + "B\xFF\xD0\x94");
}

}  // namespace
}  // namespace Lumakit
