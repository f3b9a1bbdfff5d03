#pragma once
// Wall-clock times on the local calendar and the instants they name, through the C library's time zone
// (TZ and the system's zone files), so daylight-saving changes are taken into account.
#include <chrono>
#include <string>

namespace Vantora {

// Local wall-clock time, to the second; the preference dates are in local time.
using LocalTime = std::chrono::local_seconds;

struct LocalCalendar {
  // The instant at which local clocks show `wall`. A time inside a spring-forward gap names the instant as
  // many seconds after the gap's start (02:30 becomes 03:30); a repeated autumn hour takes its first passage.
  static std::chrono::sys_seconds ToUtc(LocalTime wall);
  static LocalTime ToLocal(std::chrono::sys_seconds instant);
  // The wall-clock time here, now.
  static LocalTime Now();
  // "YYYY-MM-DD HH:MM:SS" of a wall time, and "YYYY-MM-DD HH:MM:SS UTC" of an instant.
  static std::string FormatLocal(LocalTime wall);
  static std::string FormatUtc(std::chrono::sys_seconds instant);
};

}  // namespace Vantora
