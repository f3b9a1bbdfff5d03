/*
 * Checks that JSON from outside is read into typed fields without wrapping, crashing or losing
 * good data. Numbers has a field for several integer widths, a float, an enum and a list, and the
 * reader is tried in two modes: the stored mode keeps defaults for bad fields and lists errors,
 * the strict mode fails as a whole. The parser tests then cover limits on size and depth,
 * unrepresentable numbers and broken UTF-8. The last test covers escaping text for a log line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Reflect.h"

// Outside the anonymous namespace: a reflected type's name constant is used only by some readers.
namespace reflect_read_test {

enum class Small : uint8_t { A = 0, B = 1 };

// The integer defaults all differ and are not zero, so a field that was refused can be told from
// one that was written or cleared. The enum's default is 0, so there the error list has to tell.
struct Numbers {
  uint8_t u8 = 11;
  int16_t i16 = 22;
  int32_t i32 = 33;
  uint32_t u32 = 44;
  int64_t i64 = 55;
  float f = 6.5f;
  Small e = Small::A;
  std::vector<int32_t> list{1, 2};

  REFLECT(Numbers, u8, i16, i32, u32, i64, f, e, list)
};

}  // namespace reflect_read_test

namespace {

using engine::Json;
using reflect_read_test::Numbers;

struct RangeCase {
  const char* json;  // one field of Numbers
  bool readable;
  Json expected;  // the record after reading (defaults where the value was refused)
};

// Out-of-range numbers are refused, never wrapped or cast with undefined behaviour, and each type's own bounds
// are the limits: the cases sit on both sides of every bound.
TEST(ReflectRead, IntegersAndFloatsAreRangeChecked) {
  // Several refused values would look plausible if wrapped: 300 would become 44 in uint8_t and
  // 65540 would become 4 in int16_t. The enum value 256 would wrap to 0, which equals the default,
  // so only the reported error reveals it. A float such as 2.0 is accepted for an integer because
  // it is whole; 2.5 is not.
  const RangeCase cases[] = {
      {R"({"u8":255})", true, {{"u8", 255}}},
      {R"({"u8":256})", false, {{"u8", 11}}},
      {R"({"u8":300})", false, {{"u8", 11}}},
      {R"({"u8":-1})", false, {{"u8", 11}}},
      {R"({"u8":2.0})", true, {{"u8", 2}}},
      {R"({"u8":2.5})", false, {{"u8", 11}}},
      {R"({"i16":-32768})", true, {{"i16", -32768}}},
      {R"({"i16":32767})", true, {{"i16", 32767}}},
      {R"({"i16":32768})", false, {{"i16", 22}}},
      {R"({"i16":65540})", false, {{"i16", 22}}},
      {R"({"i32":2147483647})", true, {{"i32", 2147483647}}},
      {R"({"i32":2147483648})", false, {{"i32", 33}}},
      {R"({"i32":-2147483649})", false, {{"i32", 33}}},
      {R"({"u32":4294967295})", true, {{"u32", 4294967295u}}},
      {R"({"u32":4294967296})", false, {{"u32", 44}}},
      {R"({"i64":9223372036854775807})", true, {{"i64", INT64_MAX}}},
      {R"({"i64":9223372036854775808})", false, {{"i64", 55}}},
      {R"({"i64":9.3e18})", false, {{"i64", 55}}},
      {R"({"i64":-9.3e18})", false, {{"i64", 55}}},
      {R"({"i64":1e300})", false, {{"i64", 55}}},
      {R"({"f":1e300})", false, {{"f", 6.5}}},
      {R"({"f":-3.0e38})", true, {{"f", -3.0e38f}}},
      {R"({"e":1})", true, {{"e", 1}}},
      {R"({"e":256})", false, {{"e", 0}}},
      {R"({"list":[1,4294967296,3]})", false, {{"list", {1, 3}}}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.json);
    Numbers n;
    std::vector<std::string> errors;
    // The stored read returns true even when the field is refused; the refusal shows in the error
    // list and in the default left in place.
    ASSERT_TRUE(engine::FromStoredJsonValue(Json::parse(c.json), n, errors));
    EXPECT_EQ(errors.empty(), c.readable) << (errors.empty() ? "" : errors.front());
    const Json written = engine::ToJsonValue(n);
    // Compares only the keys named in the case. Floats are compared as float because the JSON
    // number is a double and need not match the stored value bit for bit.
    for (const auto& [key, value] : c.expected.items()) {
      if (value.is_number_float()) {
        EXPECT_FLOAT_EQ(written[key].get<float>(), value.get<float>()) << key;
      } else {
        EXPECT_EQ(written[key], value) << key;
      }
    }
    // The strict read gets a fresh record, so nothing carries over from the tolerant read above.
    Numbers strict;
    EXPECT_EQ(engine::FromJsonValue(Json::parse(c.json), strict), c.readable) << "data files refuse it too";
  }
}

TEST(ReflectRead, OneBadFieldKeepsEveryOtherOne) {
  Numbers n;
  std::vector<std::string> errors;
  // The string "2" is not converted to a number, and a bad list entry is dropped without leaving a
  // gap, so [5,"x",6] becomes 5, 6. Three faults with two lines each make the six errors.
  ASSERT_TRUE(engine::FromStoredJsonValue(Json::parse(R"({"u8":"2","i16":7,"list":[5,"x",6],"i32":{}})"), n, errors));
  EXPECT_EQ(n.u8, 11);
  EXPECT_EQ(n.i16, 7);
  EXPECT_EQ(n.i32, 33);
  EXPECT_EQ(n.list, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(errors.size(), 6u) << "two lines each: u8 and i32 (the fault, then the kept default), the list entry "
                                  "(the fault, then the entry left out)";
}

// The error fragment is looked up only when parsing is expected to fail, so successful cases leave
// it empty.
struct ParseCase {
  std::string text;
  bool parses;
  const char* errorMentions;
};

TEST(JsonText, LimitsAndBadNumbersAreErrorsNotCrashes) {
  // At most 64 bytes and 4 levels. An object holding three arrays is exactly 4 levels deep and
  // passes, while one more array fails. The 65 spaces are one byte over, and the 60000 brackets
  // are reported for their size, not their depth. In the last case 0xC3 opens a two-byte sequence
  // that 0x28 cannot continue.
  const engine::JsonLimits limits{64, 4};
  const ParseCase cases[] = {
      {R"({"a":[[[1]]]})", true, ""},
      {R"({"a":[[[[1]]]]})", false, "nested more than 4"},
      {std::string(30000, '[') + std::string(30000, ']'), false, "larger than"},
      {R"({"s":"[[[[[[[[[["})", true, ""},  // brackets inside strings are text
      {R"({"n":1e999})", false, "1e999"},
      {R"({"n":-1e999})", false, "1e999"},
      {R"({"a":)", false, "parse error"},
      {std::string(65, ' '), false, "larger than"},
      {"\"\xC3\x28\"", false, "UTF-8"},
  };
  for (const ParseCase& c : cases) {
    // Cut to 40 characters because one case is 60000 long.
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    const auto j = engine::ParseJsonText(c.text, error, limits);
    EXPECT_EQ(j.has_value(), c.parses) << error;
    if (!c.parses) {
      EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
  }
  std::string error;
  // Run with the default limits, so the guard against deep nesting does not depend on the caller
  // passing any.
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  EXPECT_FALSE(engine::ParseJsonText(deep, error).has_value()) << "the default depth limit holds too";
}

TEST(JsonText, LogEscapingKeepsOneLine) {
  // The backslash is doubled as well, so a literal backslash in the text cannot be mistaken for
  // the start of an escape.
  EXPECT_EQ(engine::EscapeForLog("a\nb\r\tc\x1b[31m\\"), "a\\nb\\r\\tc\\x1B[31m\\\\");
  EXPECT_EQ(engine::EscapeForLog("plain \xD0\xB4"), "plain \xD0\xB4") << "UTF-8 stays as it is";
}

}  // namespace
