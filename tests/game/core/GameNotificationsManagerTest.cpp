/*
 * Runs GameNotificationsManager against the fakes in GameTestWorld. A test sets w.localNow and the
 * stored preferences, initializes the manager, raises SendPause, and then reads what the fake
 * platform recorded: channels, scheduled notifications by id, and the ordered calls. Pausing
 * schedules ids 1 to 4 and resuming cancels them. The delivery hour comes from visit statistics in
 * the preferences, and Initialize itself may count a visit, so a test that needs a certain hour
 * must prepare clock and preferences before it.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/content/lumakit/Persistence.h"
#include "game/core/Game.h"
#include "game/core/GameNotificationsManager.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace std::chrono;
using Vantora::GameNotificationsManager;
using Vantora::LocalTime;
using vantora_test::GameTestWorld;

// The defaults keep expected deliveries short: At(2024, 6, 2, 9) is 09:00:00 on 2 June 2024.
LocalTime At(int y, unsigned mo, unsigned d, int h, int mi = 0, int s = 0) {
  return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

class NotificationsTest : public ::testing::Test {
 protected:
  // Adds the component on first use, so a test can set the clock and preferences beforehand. The
  // world owns it, and manager_ is not reset when the object is destroyed, so Manager() must not
  // be called after that.
  GameNotificationsManager& Manager() {
    if (!manager_) manager_ = w.world.CreateObject("Game")->AddComponent<GameNotificationsManager>();
    return *manager_;
  }
  // A failed ASSERT_TRUE leaves only this helper; the calling test still runs on.
  void Init() { ASSERT_TRUE(Manager().Initialize("tallowbrookvantora", Vantora::Game::NotificationTexts())); }
  // Dates come in the iteration order of scheduled, which the comparison in the leaving test
  // expects to be ids 1 to 4.
  std::vector<LocalTime> Deliveries() const {
    std::vector<LocalTime> out;
    for (const auto& [id, n] : w.notifications.scheduled) out.push_back(n.DeliveryTime);
    return out;
  }

  GameTestWorld w;

 private:
  GameNotificationsManager* manager_ = nullptr;
};

TEST_F(NotificationsTest, InitializeRegistersTheGameChannelCountsTheLaunchAndCancels) {
  w.localNow = At(2024, 6, 1, 14, 5);
  Init();
  const GameNotificationsManager& m = Manager();
  EXPECT_TRUE(m.Initialized());
  EXPECT_EQ(m.Platform(), &w.notifications);
  ASSERT_EQ(w.notifications.channels.size(), 1u);
  const Vantora::GameNotificationChannel& c = w.notifications.channels[0];
  EXPECT_EQ(c.Id, "tallowbrookvantora");
  EXPECT_EQ(c.Name, "Game Channel");
  EXPECT_EQ(c.Description, "Generic notifications");
  EXPECT_FALSE(c.ShowsBadge);
  EXPECT_TRUE(c.ShowLights);
  EXPECT_TRUE(c.Vibrates);
  EXPECT_TRUE(c.HighPriority);
  EXPECT_EQ(c.Style, Vantora::NotificationStyle::Popup);
  EXPECT_EQ(c.Privacy, Vantora::PrivacyMode::Public);
  EXPECT_EQ(w.notifications.defaultChannel, "tallowbrookvantora");
  // Nothing was scheduled in this world, yet all four ids are cancelled: the cancelling goes by
  // fixed id, not by a record of what was scheduled.
  EXPECT_EQ(w.notifications.calls,
            (std::vector<std::string>{"foreground", "cancel 1", "cancel 2", "cancel 3", "cancel 4"}));
  EXPECT_EQ(w.Prefs().GetString("LastActiveTime"), "06/01/2024 14:05");
  EXPECT_EQ(Lumakit::Persistence::GetMostVisitedTime(), 14);

  engine::ScopedLogCapture cap;
  // The second call must fail without side effects: the error is logged and the channel "other" is
  // not added.
  EXPECT_FALSE(Manager().Initialize("other", Vantora::Game::NotificationTexts()));
  EXPECT_TRUE(cap->Contains("NotificationsManager already initialized.", engine::LogLevel::Error));
  EXPECT_EQ(w.notifications.channels.size(), 1u);
}

TEST_F(NotificationsTest, LeavingSchedulesTheFourWithTheirTextsLookAndDays) {
  w.localNow = At(2024, 6, 1, 23, 0);
  // One counter for each of 24 hours, the index being the hour. Only index 9 holds a count, so
  // 09:00 wins.
  w.Prefs().SetString("VisitedTime", R"({"visitedTimes":[0,0,0,0,0,0,0,0,0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
  // The launch visit was counted long ago, so this one is not counted and 9 stays the most visited hour.
  w.Prefs().SetString("LastActiveTime", "06/01/2024 22:50");
  Init();
  // Drops the "foreground" and cancel calls recorded by Init, so front() below is the first call
  // of the pause.
  w.notifications.calls.clear();
  w.world.SendPause(true);

  ASSERT_EQ(w.notifications.scheduled.size(), 4u);
  // 23:00 with hour 9: the next morning at 09:00, and the last one seven days after today.
  EXPECT_EQ(Deliveries(),
            (std::vector<LocalTime>{At(2024, 6, 2, 9), At(2024, 6, 3, 9), At(2024, 6, 4, 9), At(2024, 6, 8, 9)}));
  // The texts are a flat list of title and body pairs. Id 3, for example, takes its title from
  // texts[4] and its body from texts[5].
  const auto& texts = Vantora::Game::NotificationTexts();
  for (int id = 1; id <= 4; ++id) {
    SCOPED_TRACE(id);
    const Vantora::IGameNotification& n = w.notifications.scheduled.at(id);
    EXPECT_EQ(n.Id, id);
    EXPECT_EQ(n.Title, texts[static_cast<size_t>(2 * (id - 1))]);
    EXPECT_EQ(n.Body, texts[static_cast<size_t>(2 * (id - 1) + 1)]);  // no escapes in them: delivered unchanged
    EXPECT_EQ(n.SmallIcon, "ic_stat_mail");
    EXPECT_EQ(n.LargeIcon, "big");
    EXPECT_EQ(n.Color.r, 0);
    EXPECT_EQ(n.Color.g, 179);
    EXPECT_EQ(n.Color.b, 2);
    EXPECT_EQ(n.Color.a, 255);
    EXPECT_EQ(w.notifications.channelOf.at(id), "tallowbrookvantora");
  }
  EXPECT_EQ(w.notifications.calls.front(), "background");
}

TEST_F(NotificationsTest, FreshInstallHours) {
  struct Case {
    const char* name;
    int launchHour;
    bool forgetStatistics;
    int expectedHour;
  };
  // The fallback hour is 11 too, so the first case alone could not tell statistics from fallback;
  // the 15:00 case does, and the third deletes the statistics to reach the fallback.
  const Case cases[] = {
      {"launched at 11:00, that visit is the statistics", 11, false, 11},
      {"launched at 15:00, that visit is the statistics", 15, false, 15},
      {"no statistics at all", 15, true, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameTestWorld world;
    world.localNow = At(2024, 6, 1, c.launchHour, 10);
    auto* m = world.world.CreateObject("Game")->AddComponent<GameNotificationsManager>();
    m->Initialize("tallowbrookvantora", Vantora::Game::NotificationTexts());
    if (c.forgetStatistics) world.Prefs().DeleteKey("VisitedTime");
    // A launch at 15:10 becomes a leaving at 15:30. Hour 15 has already begun that day, so the
    // first delivery is due on 2 June at 15:00.
    world.localNow += minutes(20);
    world.world.SendPause(true);
    ASSERT_EQ(world.notifications.scheduled.size(), 4u);
    EXPECT_EQ(world.notifications.scheduled.at(1).DeliveryTime, At(2024, 6, 2, c.expectedHour));
    EXPECT_EQ(world.notifications.scheduled.at(4).DeliveryTime, At(2024, 6, 8, c.expectedHour));
  }
}

TEST_F(NotificationsTest, LeavingAndReturningWithinAMinuteCancelsEverything) {
  w.localNow = At(2024, 6, 1, 10, 0);
  Init();
  // Taken after Init, so it already includes the launch visit; the comparison at the end shows
  // that returning added nothing.
  const std::string visits = w.Prefs().GetString("VisitedTime");
  w.notifications.calls.clear();
  w.world.SendPause(true);
  EXPECT_EQ(w.notifications.scheduled.size(), 4u);
  w.localNow += seconds(40);
  w.world.SendPause(false);
  EXPECT_TRUE(w.notifications.scheduled.empty());
  EXPECT_EQ(w.notifications.calls,
            (std::vector<std::string>{"background", "schedule 1", "schedule 2", "schedule 3", "schedule 4",
                                      "foreground", "cancel 1", "cancel 2", "cancel 3", "cancel 4"}));
  // The return is within half an hour of the counted launch, so it is not a new visit.
  EXPECT_EQ(w.Prefs().GetString("VisitedTime"), visits);
}

TEST_F(NotificationsTest, RemindersTurnedOffScheduleNothingAndCancelWhatWasScheduled) {
  w.localNow = At(2024, 6, 1, 10, 0);
  Init();
  EXPECT_TRUE(Manager().RemindersOn()) << "on until the player turns them off";
  w.world.SendPause(true);
  ASSERT_EQ(w.notifications.scheduled.size(), 4u);
  // Turned off while the four wait (a settings page open over the paused game): all four go.
  Manager().SetRemindersOn(false);
  EXPECT_TRUE(w.notifications.scheduled.empty());
  EXPECT_EQ(w.Prefs().GetInt(GameNotificationsManager::kRemindersKey, 0), GameNotificationsManager::kRemindersOff);
  w.world.SendPause(false);
  {
    // Opened after the return, so the message can come only from the next pause, not from turning
    // the reminders off.
    engine::ScopedLogCapture cap;
    w.world.SendPause(true);
    EXPECT_TRUE(w.notifications.scheduled.empty());
    EXPECT_TRUE(cap->Contains("reminders are off", engine::LogLevel::Info));
  }
  w.world.SendPause(false);
  // The choice is the store's: a stored "on" (or any other value) schedules again.
  for (const int stored : {GameNotificationsManager::kRemindersOn, 7}) {
    SCOPED_TRACE(stored);
    w.Prefs().SetInt(GameNotificationsManager::kRemindersKey, stored);
    EXPECT_TRUE(Manager().RemindersOn());
    w.world.SendPause(true);
    EXPECT_EQ(w.notifications.scheduled.size(), 4u);
    w.world.SendPause(false);
  }
}

TEST_F(NotificationsTest, RefusalsAndTooFewTexts) {
  {
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(Manager().CreateNotification());
    Manager().ScheduleNotification(Vantora::IGameNotification{});
    EXPECT_EQ(cap->Count("Must call Initialize() first."), 2u);
    w.world.SendPause(true);  // not initialised: the pause does nothing
    EXPECT_TRUE(w.notifications.calls.empty());
  }
  // Four notifications need eight texts. With seven, id 4 has its title at index 6 but no body at
  // index 7. Initialize accepts the list; the pause refuses it and schedules none, not even the
  // three complete pairs.
  std::vector<std::string> seven(Vantora::Game::NotificationTexts().begin(),
                                 Vantora::Game::NotificationTexts().begin() + 7);
  ASSERT_TRUE(Manager().Initialize("tallowbrookvantora", seven));
  engine::ScopedLogCapture cap;
  w.world.SendPause(true);
  EXPECT_TRUE(cap->Contains("Cant show notifications!", engine::LogLevel::Error));
  EXPECT_TRUE(w.notifications.scheduled.empty());
}

TEST_F(NotificationsTest, BodiesHaveTheirEscapesResolvedAndTitlesDoNot) {
  std::vector<std::string> texts = Vantora::Game::NotificationTexts();
  texts[0] = R"(Line\nTitle)";
  // Known escapes (\n, \t, \" and \\) become their characters. The unknown \x and the lone
  // backslash at the end have no meaning to resolve and must come through as written.
  texts[1] = R"(One\nTwo\tTab \"q\" back\\slash \x kept, end\)";
  Manager().Initialize("c", texts);
  w.world.SendPause(true);
  EXPECT_EQ(w.notifications.scheduled.at(1).Title, R"(Line\nTitle)");
  EXPECT_EQ(w.notifications.scheduled.at(1).Body, "One\nTwo\tTab \"q\" back\\slash \\x kept, end\\");
}

TEST_F(NotificationsTest, DestroyingReleasesTheAdapter) {
  Init();
  // Destroys the owner at once, without a step, so the release has to happen during the
  // destruction itself.
  w.world.DestroyImmediate(Manager().Owner());
  EXPECT_EQ(w.notifications.released, 1);
}

}  // namespace
