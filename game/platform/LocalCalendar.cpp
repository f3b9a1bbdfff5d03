/*
 * Converts between wall-clock times and instants through mktime and localtime_r, and prints both
 * in one fixed layout. The two conversions are the steps that consult the time zone, and Now goes
 * through ToLocal. The two format functions share one printer and apply no zone.
 */
#include "game/platform/LocalCalendar.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace Vantora {

namespace {

std::string Format(std::chrono::sys_seconds t, const char* suffix) {
  using namespace std::chrono;
  // floor rounds towards minus infinity, so the time of day stays non-negative before 1970: an
  // input of -1 second prints as 1969-12-31 23:59:59.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t - day};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d%s", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()), suffix);
  return buffer;
}

}  // namespace

std::chrono::sys_seconds LocalCalendar::ToUtc(LocalTime wall) {
  using namespace std::chrono;
  const auto day = floor<days>(wall);
  const year_month_day ymd{day};
  const hh_mm_ss hms{wall - day};
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2;
  // ToLocal undoes the same offsets.
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = static_cast<int>(hms.hours().count());
  tm.tm_min = static_cast<int>(hms.minutes().count());
  tm.tm_sec = static_cast<int>(hms.seconds().count());
  tm.tm_isdst = -1;  // let the zone decide whether summer time applies on that day
  const std::time_t t = std::mktime(&tm);
  return sys_seconds{seconds{t}};
}

LocalTime LocalCalendar::ToLocal(std::chrono::sys_seconds instant) {
  using namespace std::chrono;
  const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
  std::tm local{};
  localtime_r(&t, &local);
  const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       static_cast<unsigned>(local.tm_mday)};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

LocalTime LocalCalendar::Now() {
  return ToLocal(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

std::string LocalCalendar::FormatLocal(LocalTime wall) {
  // Relabels the wall-clock count as an instant merely to reuse Format, so the digits come out
  // unchanged.
  return Format(std::chrono::sys_seconds{wall.time_since_epoch()}, "");
}

std::string LocalCalendar::FormatUtc(std::chrono::sys_seconds instant) { return Format(instant, " UTC"); }

}  // namespace Vantora
