/*
 * Checks how notifications become timers of the user's systemd session. The platform converts a
 * local delivery time to UTC, builds a systemd-run command for its launcher and keeps the schedule
 * in a JSON file in the data folder; cancelling stops the timer and takes the entry out. The
 * fixture swaps in a launcher that just records commands, and platforms made in one test share
 * that launcher and the folder, so a second one picks up what the first left. The last tests use
 * the real launcher with small programs, and Linux's /dev/full stands for a full disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "game/platform/DesktopNotificationsPlatform.h"
#include "game/platform/LocalCalendar.h"
#include "game/platform/NotificationSchedule.h"
#include "game/platform/ProcessLauncher.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/platform/ScopedTimeZone.h"
#include "tests/support/BuiltProgram.h"

namespace {

using namespace std::chrono;
using Vantora::DesktopNotificationsPlatform;
using Vantora::IGameNotification;
using Vantora::LocalCalendar;
using Vantora::LocalTime;

// A wall time without a zone: which instant it means depends on the time zone in force when it is
// converted.
LocalTime At(int y, unsigned mo, unsigned d, int h, int mi = 0) {
  return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
}

sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi = 0) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
}

// Starts nothing: it keeps each command in call order and answers with `status`, where 0 counts as
// success.
class RecordingLauncher final : public Vantora::ProcessLauncher {
 public:
  int Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return status;
  }
  std::vector<std::vector<std::string>> runs;
  int status = 0;
};

TEST(LocalCalendar, WallTimesAcrossSummerTimeInBerlin) {
  vantora_test::ScopedTimeZone tz("Europe/Berlin");
  struct Case {
    LocalTime wall;
    sys_seconds utc;
  };
  // In the spring gap, 02:30 does not exist on 31 March and gives the same 01:30 UTC as 03:30.
  // Midnight on 1 June is 22:00 UTC of the day before, so the date can change as well as the hour.
  const Case cases[] = {
      {At(2024, 3, 30, 9), Utc(2024, 3, 30, 8)},  // winter time, +1
      {At(2024, 3, 31, 1, 30), Utc(2024, 3, 31, 0, 30)},
      {At(2024, 3, 31, 3, 30), Utc(2024, 3, 31, 1, 30)},  // summer time from 02:00, +2
      {At(2024, 3, 31, 2, 30), Utc(2024, 3, 31, 1, 30)},  // inside the gap: the hour after it
      {At(2024, 3, 31, 9), Utc(2024, 3, 31, 7)},
      {At(2024, 10, 27, 9), Utc(2024, 10, 27, 8)},  // back to winter time
      {At(2024, 6, 1, 0), Utc(2024, 5, 31, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LocalCalendar::FormatLocal(c.wall));
    EXPECT_EQ(LocalCalendar::ToUtc(c.wall), c.utc);
  }
  EXPECT_EQ(LocalCalendar::ToLocal(Utc(2024, 3, 31, 7)), At(2024, 3, 31, 9));
  EXPECT_EQ(LocalCalendar::FormatUtc(Utc(2024, 3, 31, 7)), "2024-03-31 07:00:00 UTC");
}

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  // `session` and `deliver` must both be true for timers to be started; otherwise the schedule is
  // just recorded. Each call loads whatever schedule file is already in the folder.
  std::unique_ptr<DesktopNotificationsPlatform> Make(bool session, bool deliver = true) {
    DesktopNotificationsPlatform::Options o;
    o.dataFolder = folder.Path();
    o.deliver = deliver;
    o.launcher = launcher;
    o.hasUserSession = [session] { return session; };
    auto p = std::make_unique<DesktopNotificationsPlatform>(std::move(o));
    p->RegisterChannel({.Id = "chan"});
    p->SetDefaultChannel("chan");
    return p;
  }
  static IGameNotification Note(int id, LocalTime when, std::string title = "T", std::string body = "B") {
    IGameNotification n;
    n.Id = id;
    n.DeliveryTime = when;
    n.Title = std::move(title);
    n.Body = std::move(body);
    return n;
  }
  static std::string CalendarOf(const std::vector<std::string>& argv) {
    for (const auto& a : argv)
      if (a.rfind("--on-calendar=", 0) == 0) return a.substr(14);
    // Reached for a stop command, which has no calendar argument; comparing the empty result with
    // a time then fails the test.
    return {};
  }

  vantora_test::TempFolder folder;
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

TEST_F(DesktopNotificationsTest, TimerArgumentsCarryTheTextsAsOneWordEachWhateverTheyHold) {
  auto p = Make(true);
  const std::string unit = p->UnitName(3);
  ASSERT_EQ(unit.rfind("vantora-notification-", 0), 0u);
  {
    vantora_test::ScopedTimeZone tz("Europe/Berlin");
    // The texts travel as environment variables, and the timer's command holds nothing but their
    // names. In its commands systemd replaces ${NAME} with a single word, so spaces and quotes do
    // not split it. The first -- ends the options of systemd-run and the second those of
    // notify-send, so a title such as --help is not taken for an option. 09:00 in Berlin's summer
    // is 07:00 UTC.
    EXPECT_EQ(p->TimerArguments(Note(3, At(2024, 6, 2, 9), "Need a challenge?", "Only 5% of players!")),
              (std::vector<std::string>{
                  "systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                  "--description=Vantora notification 3", "--on-calendar=2024-06-02 07:00:00 UTC",
                  "--timer-property=AccuracySec=1s", "--setenv=VANTORA_NOTIFICATION_TITLE=Need a challenge?",
                  "--setenv=VANTORA_NOTIFICATION_BODY=Only 5% of players!", "--", "notify-send", "--app-name=Vantora",
                  "--", "${VANTORA_NOTIFICATION_TITLE}", "${VANTORA_NOTIFICATION_BODY}"}));
  }
  const std::string texts[] = {
      R"(She said "hi" and 'bye')", "two\nlines\n",          "--help", "-x; rm -rf ~",
      "$HOME ${PATH} $$ %n %%",     "`id` | cat > /tmp/x &", "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Made outside the Berlin block, so the calendar argument depends on the machine's zone and is
    // left out of the checks. Slots 8 and 9 hold title and body; 16 arguments in total show that
    // no text was split or dropped, not even the empty one.
    const auto argv = p->TimerArguments(Note(1, At(2024, 6, 2, 9), text, text));
    ASSERT_EQ(argv.size(), 16u);
    EXPECT_EQ(argv[8], "--setenv=VANTORA_NOTIFICATION_TITLE=" + text);
    EXPECT_EQ(argv[9], "--setenv=VANTORA_NOTIFICATION_BODY=" + text);
    // Nothing of the text reaches the command the timer runs.
    EXPECT_EQ(std::vector<std::string>(argv.begin() + 10, argv.end()),
              (std::vector<std::string>{"--", "notify-send", "--app-name=Vantora", "--",
                                        "${VANTORA_NOTIFICATION_TITLE}", "${VANTORA_NOTIFICATION_BODY}"}));
  }
  // An environment string ends at its first NUL, so the platform takes the NUL out and keeps the b
  // behind it. The explicit length of 3 is needed to get the NUL into the string at all.
  EXPECT_EQ(p->TimerArguments(Note(1, At(2024, 6, 2, 9), std::string("a\0b", 3)))[8],
            "--setenv=VANTORA_NOTIFICATION_TITLE=ab");
  // Names the .timer unit itself, since that is what waits for the delivery time.
  EXPECT_EQ(p->CancelArguments(3),
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "--", unit + ".timer"}));
}

TEST_F(DesktopNotificationsTest, UnitNamesDifferPerDataFolder) {
  auto a = Make(true);
  DesktopNotificationsPlatform::Options o;
  o.dataFolder = folder.Path() / "other";
  DesktopNotificationsPlatform b(std::move(o));
  EXPECT_NE(a->UnitName(1), b.UnitName(1));
  // With one-digit ids, cutting the last character leaves the part that comes from the folder,
  // which must match for ids 1 and 2.
  EXPECT_EQ(a->UnitName(1).substr(0, a->UnitName(1).size() - 1), a->UnitName(2).substr(0, a->UnitName(2).size() - 1));
}

TEST_F(DesktopNotificationsTest, ADaylightSavingWeekKeepsTheLocalHour) {
  vantora_test::ScopedTimeZone tz("Europe/Berlin");
  auto p = Make(true);
  // Left on Saturday 30 March 2024 at 23:00 with hour 9; summer time starts that night.
  const local_days today{year{2024} / 3 / 30};
  // Days are added to the local date, not 24-hour steps to an instant, so the hour stays 9 over
  // the clock change. Ids 1 to 4 fall on 31 March and 1, 2 and 6 April.
  for (int id = 1; int d : {1, 2, 3, 7}) p->ScheduleNotification(Note(id++, today + days{d} + hours{9}));
  ASSERT_EQ(launcher->runs.size(), 4u);
  EXPECT_EQ(CalendarOf(launcher->runs[0]), "2024-03-31 07:00:00 UTC");
  EXPECT_EQ(CalendarOf(launcher->runs[1]), "2024-04-01 07:00:00 UTC");
  EXPECT_EQ(CalendarOf(launcher->runs[3]), "2024-04-06 07:00:00 UTC");
  // And the week the clocks go back: 09:00 is an hour later in UTC than the day before.
  p->ScheduleNotification(Note(1, At(2024, 10, 26, 9)));
  p->ScheduleNotification(Note(2, At(2024, 10, 27, 9)));
  EXPECT_EQ(CalendarOf(launcher->runs.at(5)), "2024-10-26 07:00:00 UTC");
  EXPECT_EQ(CalendarOf(launcher->runs.at(7)), "2024-10-27 08:00:00 UTC");
}

TEST_F(DesktopNotificationsTest, ReplacingAndCancellingStopTheOldTimerAndTheFileFollows) {
  auto p = Make(true);
  p->ScheduleNotification(Note(1, At(2030, 1, 2, 9)));
  p->CancelNotification(2);  // never scheduled: nothing to stop
  ASSERT_EQ(launcher->runs.size(), 1u);
  // Replacing adds two runs: first the stop of the old timer, then the new one. The unit name
  // depends on the id, so the old unit has to go before its name is used again.
  p->ScheduleNotification(Note(1, At(2030, 1, 3, 9)));
  ASSERT_EQ(launcher->runs.size(), 3u);
  EXPECT_EQ(launcher->runs[1], p->CancelArguments(1));
  ASSERT_EQ(p->Schedule().notifications.size(), 1u);

  // A later run knows what this one left behind, and can cancel it.
  launcher->runs.clear();
  // Reads the file the first platform wrote. The recorded unit is what lets this one stop a timer
  // it did not start itself.
  auto next = Make(true);
  ASSERT_EQ(next->Schedule().notifications.size(), 1u);
  EXPECT_EQ(next->Schedule().notifications[0].deliveryLocal, "2030-01-03 09:00:00");
  EXPECT_EQ(next->Schedule().delivery, "systemd user timers");
  next->CancelNotification(1);
  EXPECT_EQ(launcher->runs, (std::vector<std::vector<std::string>>{next->CancelArguments(1)}));
  std::string error;
  // Read from disk and not from the platform, to show that cancelling also updates the file.
  auto stored = Vantora::NotificationSchedule::Read(folder.Path() / "notifications.json", error);
  ASSERT_TRUE(stored) << error;
  EXPECT_TRUE(stored->notifications.empty());
}

TEST_F(DesktopNotificationsTest, WithoutASessionTheScheduleIsRecordedAndSaidOnce) {
  // Covers both reasons for recording only: delivery wanted but no session, and a session but
  // delivery switched off.
  for (const bool deliver : {true, false}) {
    SCOPED_TRACE(deliver);
    launcher->runs.clear();
    // The round before leaves notification 1 in the file, which the next platform would load.
    std::filesystem::remove(folder.Path() / "notifications.json");
    engine::ScopedLogCapture cap;
    auto p = Make(/*session=*/!deliver ? true : false, deliver);
    for (int id = 1; id <= 4; ++id) p->ScheduleNotification(Note(id, At(2030, 1, id, 11)));
    for (int id = 1; id <= 4; ++id) p->CancelNotification(id);
    p->ScheduleNotification(Note(1, At(2030, 1, 9, 11)));
    EXPECT_TRUE(launcher->runs.empty());
    // Five schedules and four cancels share one log line.
    EXPECT_EQ(cap->Count("so notifications are only recorded"), 1u);
    ASSERT_EQ(p->Schedule().notifications.size(), 1u);
    // An empty unit marks an entry without a timer, which is why cancelling it runs no command.
    EXPECT_EQ(p->Schedule().notifications[0].unit, "");
    EXPECT_EQ(p->Schedule().delivery, "recorded only");
  }
}

TEST_F(DesktopNotificationsTest, AFailedTimerIsRecordedWithAWarning) {
  // The launcher now reports failure for every command. The notification must still be kept in the
  // schedule, with an empty unit so that no later cancel tries to stop a timer that was not made.
  launcher->status = 1;
  auto p = Make(true);
  engine::ScopedLogCapture cap;
  p->ScheduleNotification(Note(1, At(2030, 1, 2, 9)));
  EXPECT_TRUE(cap->Contains("systemd-run failed (status 1)", engine::LogLevel::Warning));
  ASSERT_EQ(p->Schedule().notifications.size(), 1u);
  EXPECT_EQ(p->Schedule().notifications[0].unit, "");
  launcher->runs.clear();
  p->CancelNotification(1);  // no timer of ours: nothing to stop
  EXPECT_TRUE(launcher->runs.empty());
}

TEST_F(DesktopNotificationsTest, UnreadableScheduleFilesStartEmpty) {
  // Covers broken JSON, valid JSON of the wrong shape, fields of the wrong type, and a 70 KiB file
  // of spaces. All give an empty schedule and a warning, not an exception.
  const std::string bad[] = {"not json",
                             R"([1,2])",
                             R"({"notifications":{"id":1}})",
                             R"({"notifications":[{"id":"one","deliveryUtc":0}]})",
                             R"({"notifications":[{"id":1,"deliveryUtc":0,"title":7}]})",
                             std::string(70 * 1024, ' ')};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 40));
    folder.Write("notifications.json", text);
    engine::ScopedLogCapture cap;
    auto p = Make(true);
    EXPECT_TRUE(p->Schedule().notifications.empty());
    EXPECT_TRUE(cap->Contains("unreadable schedule", engine::LogLevel::Warning));
  }
}

// A full disk: the side file is written to a device that refuses every byte. The old schedule stays and no
// empty or short side file is left behind.
TEST(NotificationScheduleFile, AWriteThatFailsLeavesNoSideFile) {
  storage_test::TempDir dir;
  const std::filesystem::path file = dir.path() / Vantora::NotificationSchedule::kFileName;
  storage_test::WriteFile(file, R"({"notifications":[]})");
  // The side file's name is the target plus .new. Opening it follows the link to /dev/full, where
  // Linux fails each write with "no space left".
  std::filesystem::create_symlink("/dev/full", file.string() + ".new");
  Vantora::NotificationSchedule schedule;
  schedule.notifications.push_back({});
  std::string error;
  EXPECT_FALSE(schedule.Write(file, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  std::error_code ec;
  // symlink_status looks at the link itself. A check that follows it would report on /dev/full,
  // which exists whether or not the link was removed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".new", ec)));
  EXPECT_EQ(storage_test::ReadFile(file), R"({"notifications":[]})");
}

TEST_F(DesktopNotificationsTest, DescribeListsByIdWithTimesAndTexts) {
  vantora_test::ScopedTimeZone tz("Europe/Berlin");
  auto p = Make(false);
  // Scheduled in reverse so that the sorting by id shows. At 12:00 UTC on 2 June the first entry,
  // due at 07:00 UTC, is marked and the second is not. The line break in the body is printed as \n
  // to keep one line per entry.
  p->ScheduleNotification(Note(2, At(2024, 6, 3, 9), "Take a break", "two\nlines"));
  p->ScheduleNotification(Note(1, At(2024, 6, 2, 9), "Look", "Body"));
  const int64_t now = sys_seconds{Utc(2024, 6, 2, 12)}.time_since_epoch().count();
  EXPECT_EQ(p->Schedule().Describe(now),
            "Delivery: recorded only\n"
            "1  2024-06-02 09:00:00 local (2024-06-02 07:00:00 UTC) [due]  Look / Body\n"
            "2  2024-06-03 09:00:00 local (2024-06-03 07:00:00 UTC)  Take a break / two\\nlines\n");
  EXPECT_EQ(Vantora::NotificationSchedule{}.Describe(now), "No notifications scheduled.\n");
}

TEST(SpawnProcessLauncher, PassesEveryArgumentAsItIsWithoutAShell) {
  Vantora::SpawnProcessLauncher launcher;
  for (const std::string text : {"plain", "-n", "--", "a b\nc", "\"quoted\" 'x'", "$HOME;`id`|&"}) {
    SCOPED_TRACE(text);
    // test exits with 0 when both strings are equal and 1 when they differ, so the status tells
    // whether the argument arrived unchanged. The x in front keeps test from reading -n or -- as
    // its own syntax.
    EXPECT_EQ(launcher.Run({"test", "x" + text, "=", "x" + text}), 0);
    EXPECT_EQ(launcher.Run({"test", "x" + text, "=", "y" + text}), 1);
  }
  // -1 means that nothing was run, apart from the exit status of a program.
  EXPECT_EQ(launcher.Run({}), -1);
  EXPECT_TRUE(Vantora::SpawnProcessLauncher::IsOnPath("test"));
  EXPECT_FALSE(Vantora::SpawnProcessLauncher::IsOnPath("no-such-program-vantora"));
  // Just bare names are looked up: a path is refused although that file exists.
  EXPECT_FALSE(Vantora::SpawnProcessLauncher::IsOnPath("/bin/sh"));
}

TEST(SpawnProcessLauncher, AProgramThatIsNotThereFailsToStart) {
  // qemu-user runs the spawn as a plain fork, so the program's absence shows only as the child's exit 127,
  // never as the spawn's own error: on real hardware the launcher sees the error.
  if (vantora_test::UnderEmulation()) GTEST_SKIP() << "under qemu-user a failed spawn is not reported as such";
  Vantora::SpawnProcessLauncher launcher;
  engine::ScopedLogCapture cap;
  // The warning names the program, and -1 keeps a failed start apart from an exit status.
  EXPECT_EQ(launcher.Run({"no-such-program-vantora"}), -1);
  EXPECT_TRUE(cap->Contains("could not start no-such-program-vantora", engine::LogLevel::Warning));
}

}  // namespace
