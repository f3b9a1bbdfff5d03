#pragma once
// What the desktop adapter has scheduled, kept in a small JSON file in the data folder so that a later run
// (and `vantora notifications`) knows it. The file is ours, but it is read as outside bytes: size, count and
// length limits, and one catch.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vantora {

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string body;
  std::string channel;
  std::string deliveryLocal;  // "YYYY-MM-DD HH:MM:SS", local calendar
  int64_t deliveryUtc = 0;    // seconds since the epoch
  std::string unit;           // the user timer's unit name; empty when only recorded
};

struct NotificationSchedule {
  static constexpr const char* kFileName = "notifications.json";
  static constexpr uintmax_t kMaxFileBytes = 64 * 1024;
  static constexpr size_t kMaxEntries = 64;
  static constexpr size_t kMaxText = 2048;

  // How they are delivered: "systemd user timers" or "recorded only".
  std::string delivery;
  std::vector<ScheduledNotification> notifications;

  // An absent file is an empty schedule. nullopt with `error` set when the file is unreadable.
  static std::optional<NotificationSchedule> Read(const std::filesystem::path& file, std::string& error);
  // Written to a side file and renamed over the old one, so a crash leaves one or the other.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  // One line per notification, in id order, for people to read.
  std::string Describe(int64_t nowUtc) const;
};

}  // namespace Vantora
