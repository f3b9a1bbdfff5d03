/*
 * Checks how dates, the language choice, visit statistics and the time of the rating prompt are
 * written to preferences and read back. Times are stored as text to the minute, and text that
 * cannot be read becomes the minimum date, which makes any "how long ago" test treat the event as
 * long past. Visits are added through AddVisitedTime, which compares with the last active time
 * before counting the hour. Each test reads the stored text itself or goes through the matching
 * getter.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/content/ConfigManager.h"
#include "game/content/lumakit/Persistence.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace std::chrono;
using Lumakit::Persistence;
using vantora_test::GameTestWorld;

// Builds a local time without any time zone conversion, so expected texts do not depend on the
// machine's zone.
Vantora::LocalTime At(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
  return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(PersistenceDates, CultureIndependentFormatTruncatedToTheMinute) {
  // Seconds are dropped and not rounded: 23:59:58 stays 23:59 and does not move into the next
  // year.
  EXPECT_EQ(Persistence::FormatTime(At(2024, 12, 31, 23, 59, 58)), "12/31/2024 23:59");
  EXPECT_EQ(Persistence::FormatTime(At(2025, 1, 2, 3, 4)), "01/02/2025 03:04");
  EXPECT_EQ(Persistence::FormatTime(Persistence::MinDate()), "01/01/0001 00:00");
  EXPECT_EQ(Persistence::ParseTime("12/31/2024 23:59"), At(2024, 12, 31, 23, 59));
}

TEST(PersistenceDates, UnreadableTextsLogAndGiveTheMinimumDate) {
  GameTestWorld w;
  // Fails in turn on month 31, hour 24, a day February lacks, trailing seconds, another field
  // order, missing zero padding and letters in place of digits.
  for (const char* bad : {"31/12/2024 23:59", "12/31/2024 24:00", "02/30/2024 10:00", "12/31/2024 23:59:00",
                          "2024-12-31 23:59", "1/2/2024 3:04", "ab/cd/efgh ij:kl"}) {
    SCOPED_TRACE(bad);
    engine::ScopedLogCapture cap;
    EXPECT_EQ(Persistence::GetTimeFromPersist(bad), Persistence::MinDate());
    EXPECT_TRUE(cap->Contains("Error parsing Time!", engine::LogLevel::Error));
  }
  // Empty text and a key that was never stored mean "no date yet", so they give the minimum date
  // without an error. The fresh capture leaves out errors from the loop.
  engine::ScopedLogCapture cap;
  EXPECT_EQ(Persistence::GetTimeFromPersist(""), Persistence::MinDate());
  EXPECT_EQ(Persistence::GetTimeFromPersistByKey("never"), Persistence::MinDate());
  EXPECT_FALSE(cap->Contains("Error parsing Time!"));
}

TEST(PersistenceLang, AbsentIsEnglishAndSetIsStored) {
  GameTestWorld w;
  // Asked before GetLang, so the fallback to English is not mistaken for a stored choice.
  EXPECT_FALSE(Persistence::IsHasSavedLang());
  EXPECT_EQ(Persistence::GetLang(), Lumakit::Constants::Lang::en);
  Persistence::SetLang(Lumakit::Constants::Lang::ru);
  EXPECT_TRUE(Persistence::IsHasSavedLang());
  EXPECT_EQ(w.Prefs().GetInt("Lang"), 1);
}

class VisitsTest : public ::testing::Test {
 protected:
  void VisitAt(Vantora::LocalTime t) {
    w.localNow = t;
    // The world clock is moved to the same moment first, so code that reads the clock and code
    // that uses the argument agree on the time.
    Persistence::AddVisitedTime(t);
  }
  std::vector<int32_t> Counts() {
    Persistence::VisitedTimesWrapper wrapper;
    // Reads the stored text rather than a cached value, so the tests see what a later run of the
    // game would load.
    engine::FromJsonValue(engine::Json::parse(w.Prefs().GetString("VisitedTime")), wrapper);
    return wrapper.visitedTimes;
  }
  GameTestWorld w;
};

TEST_F(VisitsTest, VisitsWithinHalfAnHourCountOnce) {
  struct Case {
    int minutesApart;
    int expectedCount;
  };
  // The first visit at 9:10:40 is stored as 9:10, and the gap is measured from that minute. A
  // visit at 9:40:00 is therefore 30 minutes later and counts, though only 29 min 20 s really
  // passed. 45 minutes gives 9:55, still in hour 9.
  for (const Case c : {Case{29, 1}, Case{30, 2}, Case{45, 2}}) {
    SCOPED_TRACE(c.minutesApart);
    w.Prefs().DeleteAll();
    VisitAt(At(2024, 6, 1, 9, 10, 40));
    VisitAt(At(2024, 6, 1, 9, 10, 0) + minutes{c.minutesApart});
    EXPECT_EQ(Counts()[9], c.expectedCount);
  }
}

TEST_F(VisitsTest, StoredFormAndLastActiveTime) {
  VisitAt(At(2024, 6, 1, 2, 5));
  const std::string text = w.Prefs().GetString("VisitedTime");
  // Holds 24 numbers indexed by hour from 0, so a visit at 02:05 raises the third.
  EXPECT_EQ(text, R"({"visitedTimes":[0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
  EXPECT_EQ(w.Prefs().GetString("LastActiveTime"), "06/01/2024 02:05");
}

TEST_F(VisitsTest, UnreadableLastActiveTimeCountsTheVisit) {
  w.Prefs().SetString("LastActiveTime", "garbage");
  engine::ScopedLogCapture cap;
  // The broken text reads as the minimum date, so the gap is far over half an hour and the visit
  // counts.
  VisitAt(At(2024, 6, 1, 5, 0));
  EXPECT_EQ(Counts()[5], 1);
  EXPECT_TRUE(cap->Contains("Error parsing Time!"));
}

TEST_F(VisitsTest, ShortOrBrokenStatisticsStartOver) {
  // A list of the wrong length, text that is not JSON and a field of the wrong type are all
  // replaced by 24 zeros before the visit is added. The old 4s are not carried over, so hour 0
  // reads 0.
  for (const char* stored : {R"({"visitedTimes":[4,4,4]})", "not json", R"({"visitedTimes":"x"})"}) {
    SCOPED_TRACE(stored);
    w.Prefs().DeleteAll();
    w.Prefs().SetString("VisitedTime", stored);
    engine::ScopedLogCapture cap;
    VisitAt(At(2024, 6, 1, 23, 0));
    const auto counts = Counts();
    ASSERT_EQ(counts.size(), 24u);
    EXPECT_EQ(counts[23], 1);
    EXPECT_EQ(counts[0], 0);
    EXPECT_TRUE(cap->Contains("VisitedTime", engine::LogLevel::Warning));
  }
}

TEST_F(VisitsTest, MostVisitedHour) {
  // With nothing stored the answer is 11, and the same value comes back below for text that cannot
  // be parsed.
  EXPECT_EQ(Persistence::GetMostVisitedTime(), 11);
  std::vector<int32_t> counts(24, 0);
  counts[9] = 3;
  counts[21] = 3;
  Persistence::VisitedTimesWrapper wrapper;
  wrapper.visitedTimes = counts;
  w.Prefs().SetString("VisitedTime", engine::ToJsonText(wrapper));
  // Hours 9 and 21 tie at 3, and the earlier one wins. Hour 21 needs a strictly larger count, 4,
  // to take over.
  EXPECT_EQ(Persistence::GetMostVisitedTime(), 9);
  counts[21] = 4;
  wrapper.visitedTimes = counts;
  w.Prefs().SetString("VisitedTime", engine::ToJsonText(wrapper));
  EXPECT_EQ(Persistence::GetMostVisitedTime(), 21);
  w.Prefs().SetString("VisitedTime", R"({"visitedTimes":[7]})");
  // A list that parses but is too short is still searched as it stands: its largest entry is at
  // index 0.
  EXPECT_EQ(Persistence::GetMostVisitedTime(), 0);
  w.Prefs().SetString("VisitedTime", "{broken");
  EXPECT_EQ(Persistence::GetMostVisitedTime(), 11);
  w.Prefs().SetString("VisitedTime", R"({"visitedTimes":[0,0,0]})");
  EXPECT_EQ(Persistence::GetMostVisitedTime(), 0);
}

TEST(RateGameTime, NeverPromptedIsTheMinimumDateThenTheStoredMinute) {
  GameTestWorld w;
  auto* config = w.world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
  EXPECT_EQ(config->GetRateGameTime(), Persistence::MinDate());
  // A player who was never prompted therefore passes any "more than a day since the last prompt"
  // check.
  EXPECT_GT(w.localNow - config->GetRateGameTime(), hours{24});
  w.localNow = At(2024, 3, 4, 5, 6, 7);
  config->SetRateGameTime();
  EXPECT_EQ(w.Prefs().GetString("RateGameTime"), "03/04/2024 05:06");
  EXPECT_EQ(config->GetRateGameTime(), At(2024, 3, 4, 5, 6));
}

}  // namespace
