/*
 * Checks two byte-to-text conversions with tables of exact input and output bytes. DecodeTextBytes
 * picks the encoding from a leading byte order mark, drops the mark, returns UTF-8 and reports
 * whether UTF-16 input was malformed. ToValidUtf8 takes bytes meant as UTF-8 and puts U+FFFD, the
 * bytes EF BF BD, where they are ill-formed. Both suites share one case type.
 */
#include "engine/storage/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

using std::string_literals::operator""s;

struct Case {
  const char* name;
  // Inputs with a zero byte need the s suffix, because a plain literal would end at the first
  // zero. Some literals are split after an escape because \x takes in all hex digits that follow:
  // "\xFEA" would be one escape, not FE and then 'A'.
  std::string input;
  std::string expected;
  // Read only by the DecodeTextBytes suite; cases that leave it out expect well-formed input.
  bool malformed = false;
};

// GoogleTest prints the parameter with this, so its output shows the case name and not raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class DecodeTextBytesTest : public ::testing::TestWithParam<Case> {};

// In Utf16Le, 3D D8 00 DE are the units D83D and DE00, which join to 0x10000 + (0x3D << 10) +
// 0x200 = U+1F600, or F0 9F 98 80 in UTF-8. A lone surrogate or an odd last byte becomes one
// U+FFFD, and the text around it is kept.
TEST_P(DecodeTextBytesTest, GivesUtf8WithoutTheMark) {
  const auto decoded = engine::DecodeTextBytes(GetParam().input);
  EXPECT_EQ(decoded.utf8, GetParam().expected);
  EXPECT_EQ(decoded.malformed, GetParam().malformed);
}

// "A€😀": one unit, one BMP unit above U+07FF, one surrogate pair.
INSTANTIATE_TEST_SUITE_P(Boms, DecodeTextBytesTest,
                         ::testing::Values(Case{"NoMark", "{\"a\":1}", "{\"a\":1}"}, Case{"Empty", "", ""},
                                           Case{"Utf8Mark", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
                                           Case{"Utf8MarkOnly", "\xEF\xBB\xBF", ""},
                                           Case{"Utf8MarkStrippedOnce", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
                                           Case{"Utf16Le",
                                                "\xFF\xFE"
                                                "A\0\xAC\x20\x3D\xD8\x00\xDE"s,
                                                "A\xE2\x82\xAC\xF0\x9F\x98\x80"},
                                           Case{"Utf16Be",
                                                "\xFE\xFF"
                                                "\0A\x20\xAC\xD8\x3D\xDE\x00"s,
                                                "A\xE2\x82\xAC\xF0\x9F\x98\x80"},
                                           Case{"Utf16LeTwoByteForm", "\xFF\xFE\xE9\x00"s, "\xC3\xA9"},
                                           Case{"Utf16LeNul",
                                                "\xFF\xFE"
                                                "a\0\0\0b\0"s,
                                                "a\0b"s},
                                           Case{"Utf16LeLoneHigh",
                                                "\xFF\xFE\x3D\xD8"
                                                "A\0"s,
                                                "\xEF\xBF\xBD"
                                                "A",
                                                true},
                                           Case{"Utf16LeLoneLowAtEnd",
                                                "\xFF\xFE"
                                                "A\0\x00\xDE"s,
                                                "A\xEF\xBF\xBD", true},
                                           Case{"Utf16LeHighAtEnd", "\xFF\xFE\x3D\xD8"s, "\xEF\xBF\xBD", true},
                                           Case{"Utf16LeOddByte",
                                                "\xFF\xFE"
                                                "A\0B"s,
                                                "A\xEF\xBF\xBD", true},
                                           Case{"Utf16BeMarkOnly", "\xFE\xFF", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class ToValidUtf8Test : public ::testing::TestWithParam<Case> {};

TEST_P(ToValidUtf8Test, ReplacesEachIllFormedPart) {
  EXPECT_EQ(engine::ToValidUtf8(GetParam().input), GetParam().expected);
}

// The number of marks follows where a sequence stops being possible. E2 82 is a good start cut
// short, so it gives one mark. In ED A0 80, A0 can't follow ED, so each of the three bytes gets
// its own; likewise 90 can't follow F4, which gives four.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ToValidUtf8Test,
    ::testing::Values(Case{"Ascii", "plain", "plain"},
                      Case{"ValidMultiByte", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
                           "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
                      Case{"EmbeddedNul", "a\0b"s, "a\0b"s}, Case{"StrayContinuation", "a\x80z", "a\xEF\xBF\xBDz"},
                      Case{"OverlongTwoByte", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Case{"OverlongThreeByte", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Case{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Case{"PastMaxCodePoint", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Case{"TruncatedAtEnd", "ok\xE2\x82", "ok\xEF\xBF\xBD"},
                      Case{"TruncatedBeforeAscii",
                           "\xE2\x82"
                           "A",
                           "\xEF\xBF\xBD"
                           "A"},
                      Case{"TruncatedFourByte",
                           "\xF0\x9F\x98"
                           "x",
                           "\xEF\xBF\xBDx"},
                      Case{"InvalidLeadBytes", "\xFE\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
