/*
 * Splits a span in seconds into days, hours, minutes and seconds and prints them as padded fields.
 * The overloads that take no postfix list fetch one through TimeIds and pass it on to those that
 * do the work. That list sits in a GameRegistry slot, so what SetTimePostfixes stores shows in
 * later calls that read the same registry.
 */
#include "game/locale/lumakit/TimerFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/platform/GameRegistry.h"

namespace Lumakit {

namespace {

struct Postfixes {
  std::vector<std::string> ids = {"d", "h", "m", "s"};
};

struct Span {
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Components of a span keep the span's sign, as truncating division gives them.
Span SplitSeconds(double seconds) {
  // NaN and infinity count as zero, since converting them to an integer is undefined.
  if (!std::isfinite(seconds)) seconds = 0;
  const auto total = static_cast<int64_t>(std::trunc(seconds));
  // 90061 gives 1 in all four fields; -65 gives -1 minute and -5 seconds.
  return Span{total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60};
}

// At least two digits; a negative value keeps its sign in front of the padded digits ("-05").
std::string Two(int64_t v) {
  char buf[32];
  if (v < 0) {
    std::snprintf(buf, sizeof buf, "-%02lld", static_cast<long long>(-v));
  } else {
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  }
  return buf;
}

// A list that is too short yields an empty postfix; the static string keeps the returned reference
// valid.
const std::string& Postfix(const std::vector<std::string>& postfixes, size_t i) {
  static const std::string kEmpty;
  return i < postfixes.size() ? postfixes[i] : kEmpty;
}

}  // namespace

std::vector<std::string> TimerFormat::TimeIds() {
  if (Vantora::GameRegistry* registry = Vantora::GameRegistry::Current()) return registry->Slot<Postfixes>().ids;
  return Postfixes{}.ids;
}

std::string TimerFormat::ShortTime(double seconds) { return ShortTime(seconds, TimeIds()); }

std::string TimerFormat::ShortTime(double seconds, const std::vector<std::string>& p) {
  const Span s = SplitSeconds(seconds);
  // Comparing with zero lets negative spans pick their units the same way: -3700 gives "-01h
  // -01m".
  if (s.days != 0) return Two(s.days) + Postfix(p, 0) + " " + Two(s.hours) + Postfix(p, 1);
  if (s.hours != 0) return Two(s.hours) + Postfix(p, 1) + " " + Two(s.minutes) + Postfix(p, 2);
  return Two(s.minutes) + Postfix(p, 2) + " " + Two(s.seconds) + Postfix(p, 3);
}

std::string TimerFormat::LongTime(double seconds) { return LongTime(seconds, TimeIds()); }

std::string TimerFormat::LongTime(double seconds, const std::vector<std::string>& p) {
  const Span s = SplitSeconds(seconds);
  std::string out =
      Two(s.hours) + Postfix(p, 1) + " " + Two(s.minutes) + Postfix(p, 2) + " " + Two(s.seconds) + Postfix(p, 3);
  if (s.days != 0) out = Two(s.days) + Postfix(p, 0) + " " + out;
  return out;
}

std::string TimerFormat::TimeWithoutLocale(double seconds) {
  const Span s = SplitSeconds(seconds);
  if (s.days != 0) return Two(s.days) + ":" + Two(s.hours) + ":" + Two(s.minutes) + ":" + Two(s.seconds);
  if (s.hours != 0) return Two(s.hours) + ":" + Two(s.minutes) + ":" + Two(s.seconds);
  return Two(s.minutes) + ":" + Two(s.seconds);
}

void TimerFormat::SetTimePostfixes(engine::World& world, const std::vector<std::string>& newTimeIds) {
  // Index 3 is the highest the formatters read, hence four entries.
  if (newTimeIds.size() > 3) Vantora::GameRegistry::Of(world).Slot<Postfixes>().ids = newTimeIds;
}

}  // namespace Lumakit
