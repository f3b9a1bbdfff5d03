/*
 * Checks the repair of malformed UTF-8, the normalising of line endings and control characters,
 * cutting to a byte limit, and a round trip through DecodeUtf8 and AppendUtf8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct SanitizeCase {
  const char* name;
  std::string input;
  // Counts bytes, not characters: "abПр" takes 6 bytes, so a limit of 5 keeps only the 4 bytes of
  // "abП".
  size_t maxBytes;
  std::string expected;
  bool truncated;
};

TEST(Utf8Test, SanitizeTable) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  const SanitizeCase cases[] = {
      {"plain", "Hello", 100, "Hello", false},
      {"cyrillic kept", "Привет", 100, "Привет", false},
      {"emoji kept", "\xF0\x9F\x98\x80", 100, "\xF0\x9F\x98\x80", false},
      {"lone continuation", "a\x80z", 100, "a" + bad + "z", false},
      {"overlong slash", "\xC0\xAF", 100, bad + bad, false},
      {"surrogate", "\xED\xA0\x80", 100, bad + bad + bad, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 100, bad + bad + bad + bad, false},
      {"cut sequence at end", "ab\xE2\x82", 100, "ab" + bad + bad, false},
      {"crlf and cr", "a\r\nb\rc", 100, "a\nb\nc", false},
      {"controls dropped, tab a space", std::string("a\x01\tb\x7F", 5), 100, "a b", false},
      {"nul dropped", std::string("a\0b", 3), 100, "ab", false},
      {"cut at a character boundary", "abПр", 5, "abП", true},
      {"cut exactly", "abc", 3, "abc", false},
      {"cut ascii", "abcd", 3, "abc", true},
  };
  for (const SanitizeCase& c : cases) {
    // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails.
    bool truncated = !c.truncated;
    EXPECT_EQ(SanitizeUtf8(c.input, c.maxBytes, truncated), c.expected) << c.name;
    EXPECT_EQ(truncated, c.truncated) << c.name;
  }
}

TEST(Utf8Test, DecodeAdvancesByCharacter) {
  const std::string s = "aПр\xF0\x9F\x98\x80";
  // DecodeUtf8 moves pos itself, here by 1, 2, 2 and 4 bytes, and the loop ends only because each
  // call advances.
  size_t pos = 0;
  std::u32string got;
  while (pos < s.size()) got += DecodeUtf8(s, pos);
  EXPECT_EQ(got, U"aПр\U0001F600");
  std::string back;
  for (char32_t c : got) AppendUtf8(back, c);
  EXPECT_EQ(back, s);
}

}  // namespace
}  // namespace engine
