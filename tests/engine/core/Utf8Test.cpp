/*
 * Feeds well-formed and malformed UTF-8 to the cleaning, decoding and encoding functions and
 * compares the results with tables. Each byte that cannot be part of a valid character becomes one
 * U+FFFD, in cleaning as in decoding. Positions and limits are counted in bytes unless a test says
 * otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

struct SanitizeCase {
  const char* name;
  std::string input;
  // A limit in bytes that never splits a character: "abПр" cut at 5 keeps "abП", 4 bytes, because
  // the next letter would end at byte 6.
  size_t maxBytes;
  std::string expected;
  bool truncated;
};

TEST(Utf8Test, SanitizeTable) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  // Inputs with an explicit length are built that way so that a NUL inside the literal does not
  // end the string.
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
    // Starts as the opposite of what is expected, so the function has to set it in every case,
    // also when nothing is cut.
    bool truncated = !c.truncated;
    EXPECT_EQ(SanitizeUtf8(c.input, c.maxBytes, truncated), c.expected) << c.name;
    EXPECT_EQ(truncated, c.truncated) << c.name;
  }
}

TEST(Utf8Test, DecodeAdvancesByCharacter) {
  const std::string s = "aПр\xF0\x9F\x98\x80";
  // The decoder moves this on by the bytes of each character: 1, 2, 2 and 4 here, nine bytes for
  // four characters.
  size_t pos = 0;
  std::u32string got;
  while (pos < s.size()) got += DecodeUtf8(s, pos);
  EXPECT_EQ(got, U"aПр\U0001F600");
  std::string back;
  for (char32_t c : got) AppendUtf8(back, c);
  EXPECT_EQ(back, s);
}

TEST(Utf8Test, WholeTextMalformedBytesBecomeReplacementCharacters) {
  const struct {
    const char* name;
    std::string text;
    std::u32string expected;
  } cases[] = {
      {"ascii", "01-terms", U"01-terms"},
      {"cyrillic", "\xD0\xBC\xD0\xB8\xD1\x80", U"\u043C\u0438\u0440"},
      {"emoji", "\xF0\x9F\xA6\x8A", U"\U0001F98A"},
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"cut short", "a\xE2\x80", U"a\uFFFD\uFFFD"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    const std::vector<char32_t> decoded = DecodeUtf8(c.text);
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << c.name;
  }
  // The count asked for is in characters and the result in bytes: two Cyrillic letters take 4.
  // Asking for more than there is gives the whole length.
  EXPECT_EQ(Utf8PrefixBytes("\xD0\xBC\xD0\xB8x", 2), 4u);
  EXPECT_EQ(Utf8PrefixBytes("ab", 5), 2u);
}

// A malformed byte and a U+FFFD of the text's own read alike; only the length read tells them apart.
TEST(Utf8Test, MalformedIsToldFromAReplacementCharacterOfTheText) {
  const std::string text = "\xEF\xBF\xBD\x80";
  size_t pos = 0;
  const char32_t own = DecodeUtf8(text, pos);
  EXPECT_FALSE(WasMalformedUtf8(own, 0, pos));
  // The text's own U+FFFD took three bytes, so the stray byte starts at 3 and is read as a single
  // byte.
  const size_t start = pos;
  const char32_t stray = DecodeUtf8(text, pos);
  EXPECT_EQ(stray, own);
  EXPECT_TRUE(WasMalformedUtf8(stray, start, pos));
}

}  // namespace
}  // namespace engine
