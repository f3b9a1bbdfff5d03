/*
 * Keeps a list of scheduled notifications and, where delivery works, a systemd timer for each.
 * Scheduling first cancels the same id, then starts the timer, records the entry and writes the
 * file; cancelling stops the timer and drops the entry. An entry's `unit` is filled only when its
 * timer was started, and that field decides later whether there is anything to stop. Since the
 * constructor reads the file back, a later run can cancel timers an earlier one started.
 */
#include "game/platform/DesktopNotificationsPlatform.h"

#include <cstdio>
#include <cstdlib>

#include "engine/log/Log.h"

namespace Vantora {

namespace {

constexpr const char* kDeliverySystemd = "systemd user timers";
constexpr const char* kDeliveryRecorded = "recorded only";

// 32-bit FNV-1a. The result is part of the unit names, so it must be the same in every run and
// build, which std::hash does not promise; changing it would leave existing timers out of reach
// under their old names.
uint32_t Fnv1a(const std::string& text) {
  uint32_t h = 2166136261u;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Argument vectors cannot carry NUL bytes; everything else is passed as it is.
std::string WithoutNul(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != '\0') out += c;
  return out;
}

}  // namespace

DesktopNotificationsPlatform::DesktopNotificationsPlatform(Options options) : options_(std::move(options)) {
  if (!options_.launcher) options_.launcher = std::make_shared<SpawnProcessLauncher>();
  char hash[16];
  // Normalizing first lets spellings such as "a/./b" and "a/b" share one prefix. An empty folder
  // still gets a prefix, that of the empty string.
  std::snprintf(hash, sizeof hash, "%08x", Fnv1a(options_.dataFolder.lexically_normal().string()));
  unitPrefix_ = std::string("vantora-notification-") + hash + "-";
  if (!options_.dataFolder.empty()) {
    std::string error;
    if (auto stored = NotificationSchedule::Read(ScheduleFile(), error))
      schedule_ = std::move(*stored);
    else
      engine::Log::Warning("Notifications: unreadable schedule, starting an empty one (" + error + ")");
  }
}

std::filesystem::path DesktopNotificationsPlatform::ScheduleFile() const {
  return options_.dataFolder / NotificationSchedule::kFileName;
}

bool DesktopNotificationsPlatform::ProbeUserSession() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  // The error_code overload reports an unreadable path as absent instead of throwing.
  if (!std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec)) return false;
  return SpawnProcessLauncher::IsOnPath("systemd-run") && SpawnProcessLauncher::IsOnPath("systemctl") &&
         SpawnProcessLauncher::IsOnPath("notify-send");
}

bool DesktopNotificationsPlatform::Delivers() {
  // The answer is kept for the object's life, so a session that appears or ends later is not
  // noticed.
  if (delivers_ < 0) {
    const bool session = options_.hasUserSession ? options_.hasUserSession() : ProbeUserSession();
    delivers_ = options_.deliver && session ? 1 : 0;
  }
  return delivers_ == 1;
}

std::string DesktopNotificationsPlatform::UnitName(int id) const { return unitPrefix_ + std::to_string(id); }

std::vector<std::string> DesktopNotificationsPlatform::TimerArguments(const IGameNotification& n) const {
  // The time is given in UTC, so a change of the machine's time zone after scheduling does not
  // move the delivery.
  const std::string when = LocalCalendar::FormatUtc(LocalCalendar::ToUtc(n.DeliveryTime));
  // The first "--" ends systemd-run's own options and the second ends notify-send's, so a title
  // that starts with a dash is not read as an option. `--collect` unloads the unit even after a
  // failure, which frees its name for the next schedule of the same id.
  return {"systemd-run",
          "--user",
          "--quiet",
          "--collect",
          "--unit=" + UnitName(n.Id),
          "--description=Vantora notification " + std::to_string(n.Id),
          "--on-calendar=" + when,
          "--timer-property=AccuracySec=1s",
          "--setenv=" + std::string(kTitleVariable) + "=" + WithoutNul(n.Title),
          "--setenv=" + std::string(kBodyVariable) + "=" + WithoutNul(n.Body),
          "--",
          "notify-send",
          "--app-name=Vantora",
          "--",
          "${" + std::string(kTitleVariable) + "}",
          "${" + std::string(kBodyVariable) + "}"};
}

std::vector<std::string> DesktopNotificationsPlatform::CancelArguments(int id) const {
  // systemd-run makes a .timer and a .service under the one unit name; stopping the timer is what
  // prevents the delivery.
  return {"systemctl", "--user", "--quiet", "stop", "--", UnitName(id) + ".timer"};
}

void DesktopNotificationsPlatform::RegisterChannel(const GameNotificationChannel& channel) {
  channels_[channel.Id] = channel;
}

void DesktopNotificationsPlatform::SetDefaultChannel(const std::string& channelId) {
  // An unknown id leaves the previous default in place, so channels have to be registered before
  // one is chosen.
  if (!channels_.count(channelId)) {
    engine::Log::Error("Notifications: channel \"" + channelId + "\" is not registered");
    return;
  }
  defaultChannel_ = channelId;
}

void DesktopNotificationsPlatform::ScheduleNotification(const IGameNotification& n) {
  // Must come before the new timer starts: systemd refuses a second unit under a loaded name, and
  // the list would hold two entries for one id.
  CancelNotification(n.Id);
  ScheduledNotification entry;
  entry.id = n.Id;
  entry.title = n.Title;
  entry.body = n.Body;
  entry.channel = defaultChannel_;
  entry.deliveryLocal = LocalCalendar::FormatLocal(n.DeliveryTime);
  entry.deliveryUtc = LocalCalendar::ToUtc(n.DeliveryTime).time_since_epoch().count();
  if (Delivers()) {
    // A failed start leaves `unit` empty, so the entry is still saved but a later cancel runs no
    // systemctl for it.
    const int status = options_.launcher->Run(TimerArguments(n));
    if (status == 0)
      entry.unit = UnitName(n.Id);
    else
      engine::Log::Warning("Notifications: systemd-run failed (status " + std::to_string(status) +
                           ") for notification " + std::to_string(n.Id) + "; it is only recorded");
  } else if (!saidRecordOnly_) {
    saidRecordOnly_ = true;
    engine::Log::Info(std::string("Notifications: ") +
                      (options_.deliver ? "no systemd user session" : "delivery is off for this run") +
                      ", so notifications are only recorded" +
                      (options_.dataFolder.empty() ? std::string() : " in " + ScheduleFile().string()));
  }
  // Describes the mode of this run for the whole file, not whether this one timer started.
  schedule_.delivery = Delivers() ? kDeliverySystemd : kDeliveryRecorded;
  schedule_.notifications.push_back(std::move(entry));
  Save();
}

// Removes every entry with this id, and does nothing for an unknown one. The result of systemctl
// is not looked at, so the entry goes even if the stop fails.
void DesktopNotificationsPlatform::CancelNotification(int id) {
  bool changed = false;
  for (auto it = schedule_.notifications.begin(); it != schedule_.notifications.end();) {
    if (it->id != id) {
      ++it;
      continue;
    }
    // Only a timer this install started is stopped; one that already fired was collected by the manager.
    if (!it->unit.empty() && Delivers()) options_.launcher->Run(CancelArguments(id));
    it = schedule_.notifications.erase(it);
    changed = true;
  }
  // Skipping the write when nothing matched spares ScheduleNotification a needless one for a new
  // id, as it saves again at its end.
  if (changed) Save();
}

// A failed write is only logged; the schedule in memory stays valid and the next change tries
// again.
void DesktopNotificationsPlatform::Save() {
  if (options_.dataFolder.empty()) return;
  std::string error;
  if (!schedule_.Write(ScheduleFile(), error)) engine::Log::Warning("Notifications: " + error);
}

}  // namespace Vantora
