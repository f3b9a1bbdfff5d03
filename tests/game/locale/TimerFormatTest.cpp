/*
 * Checks how a number of seconds becomes text in three forms: short with the two leading units,
 * long down to the second, and plain digits with colons. The postfixes are state of the current
 * engine world, which the one-argument forms read without being handed it, so the fixture and some
 * tests create worlds around the calls. Passing a postfix list bypasses that state.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/locale/lumakit/TimerFormat.h"

namespace Lumakit {
namespace {

// The postfixes belong to a world's run: each test's world starts with the defaults.
class TimerFormatTest : public ::testing::Test {
 protected:
  engine::World world;
};

struct TimeCase {
  double seconds;
  const char* shortTime;
  const char* longTime;
  const char* plain;
};

TEST_F(TimerFormatTest, FormatsByTheLargestUnitPresent) {
  // The short form changes units at 3600 and 86400: 3599 gives 59m 59s, while 3600 gives 01h 00m
  // and loses its seconds. Two digits are a minimum width, so 100 days print as 100d.
  const TimeCase cases[] = {
      {0, "00m 00s", "00h 00m 00s", "00:00"},
      {5, "00m 05s", "00h 00m 05s", "00:05"},
      {65, "01m 05s", "00h 01m 05s", "01:05"},
      {3599, "59m 59s", "00h 59m 59s", "59:59"},
      {3600, "01h 00m", "01h 00m 00s", "01:00:00"},
      {3725, "01h 02m", "01h 02m 05s", "01:02:05"},
      {86399, "23h 59m", "23h 59m 59s", "23:59:59"},
      {86400, "01d 00h", "01d 00h 00m 00s", "01:00:00:00"},
      {90061, "01d 01h", "01d 01h 01m 01s", "01:01:01:01"},
      {100 * 86400 + 7, "100d 00h", "100d 00h 00m 07s", "100:00:00:07"},
      {65.9, "01m 05s", "00h 01m 05s", "01:05"},  // fractions are cut, not rounded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimerFormat::ShortTime(c.seconds), c.shortTime);
    EXPECT_EQ(TimerFormat::LongTime(c.seconds), c.longTime);
    EXPECT_EQ(TimerFormat::TimeWithoutLocale(c.seconds), c.plain);
  }
}

TEST_F(TimerFormatTest, ExplicitPostfixesAreUsedAsGiven) {
  const std::vector<std::string> ru = {"д", "ч", "м", "с"};
  EXPECT_EQ(TimerFormat::ShortTime(3725, ru), "01ч 02м");
  EXPECT_EQ(TimerFormat::LongTime(90061, ru), "01д 01ч 01м 01с");
  EXPECT_EQ(TimerFormat::TimeIds()[0], "d");  // the one-argument forms stay untouched
}

TEST_F(TimerFormatTest, SetTimePostfixesNeedsAtLeastFourParts) {
  struct Case {
    std::vector<std::string> parts;
    const char* afterwards;
  };
  const Case cases[] = {
      {{}, "01h 02m"},
      {{"D"}, "01h 02m"},
      {{"D", "H", "M"}, "01h 02m"},
      {{"D", "H", "M", "S"}, "01H 02M"},
      {{"D", "H", "M", "S", "extra"}, "01H 02M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parts.size());
    // A new world per case keeps postfixes accepted by one case from leaking into the next. Three
    // parts leave the defaults in place, and a fifth part is ignored.
    engine::World run;
    TimerFormat::SetTimePostfixes(run, c.parts);
    EXPECT_EQ(TimerFormat::ShortTime(3725), c.afterwards);
  }
}

TEST_F(TimerFormatTest, PostfixesStayWithTheirRun) {
  {
    engine::World run;
    TimerFormat::SetTimePostfixes(run, {"D", "H", "M", "S"});
    EXPECT_EQ(TimerFormat::ShortTime(3725), "01H 02M");
  }
  EXPECT_EQ(TimerFormat::ShortTime(3725), "01h 02m") << "the outer world's run keeps its own";
}

TEST_F(TimerFormatTest, NegativeAndNonFiniteSpansDoNotBreakTheFormat) {
  // Both fields carry the sign: -65 splits into -1 minute and -5 seconds. NaN is shown as zero.
  EXPECT_EQ(TimerFormat::TimeWithoutLocale(-65), "-01:-05");
  EXPECT_EQ(TimerFormat::ShortTime(std::numeric_limits<double>::quiet_NaN()), "00m 00s");
}

}  // namespace
}  // namespace Lumakit
