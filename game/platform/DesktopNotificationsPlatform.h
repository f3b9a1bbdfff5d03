#pragma once
// Local notifications on a Linux desktop. Where a systemd user session exists, each notification is a
// transient user timer that runs notify-send at the delivery time, so it arrives while the game is closed; it
// is cancelled by stopping that timer. Elsewhere the schedule is only recorded (and the log says so once).
// Either way the schedule is kept in NotificationSchedule::kFileName in the data folder.
//
// The texts never pass through a shell nor through the timer's command line: they travel as the unit's
// environment and the command names them as ${VAR} words, which the service manager hands on as one argument
// each, whatever quotes, newlines, dollar or percent signs and leading dashes they hold.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/platform/IGameNotificationsPlatform.h"
#include "game/platform/NotificationSchedule.h"
#include "game/platform/ProcessLauncher.h"

namespace Vantora {

class DesktopNotificationsPlatform final : public IGameNotificationsPlatform {
 public:
  struct Options {
    // Where the schedule is kept; empty: nowhere.
    std::filesystem::path dataFolder;
    // False: record only, even where a session exists (headless and test runs).
    bool deliver = true;
    // Null: real processes.
    std::shared_ptr<ProcessLauncher> launcher;
    // Null: look for the user manager's socket and the two programs.
    std::function<bool()> hasUserSession;
  };

  explicit DesktopNotificationsPlatform(Options options);

  // Whether a user session is present and its timers carry the notifications (probed once).
  bool Delivers();
  // The unit name of notification `id` for this data folder (a hash of it keeps two installs apart).
  std::string UnitName(int id) const;
  // The argument vectors that schedule and cancel `notification`, as run.
  std::vector<std::string> TimerArguments(const IGameNotification& notification) const;
  std::vector<std::string> CancelArguments(int id) const;
  // The user session of this process: XDG_RUNTIME_DIR/systemd/private, systemd-run and notify-send on PATH.
  static bool ProbeUserSession();

  const NotificationSchedule& Schedule() const { return schedule_; }

  void RegisterChannel(const GameNotificationChannel& channel) override;
  void SetDefaultChannel(const std::string& channelId) override;
  IGameNotification CreateNotification() override { return {}; }
  void ScheduleNotification(const IGameNotification& notification) override;
  void CancelNotification(int id) override;
  void OnForeground() override {}
  void OnBackground() override {}

  static constexpr const char* kTitleVariable = "VANTORA_NOTIFICATION_TITLE";
  static constexpr const char* kBodyVariable = "VANTORA_NOTIFICATION_BODY";

 private:
  void Save();
  std::filesystem::path ScheduleFile() const;

  Options options_;
  std::string unitPrefix_;
  std::map<std::string, GameNotificationChannel> channels_;
  std::string defaultChannel_;
  NotificationSchedule schedule_;
  int delivers_ = -1;  // -1 not probed yet
  bool saidRecordOnly_ = false;
};

}  // namespace Vantora
