#pragma once
// Short, long and colon-separated renderings of a time span in whole seconds, with localisable unit postfixes.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace Lumakit {

class TimerFormat {
 public:
  // Days, hours, minutes and seconds postfixes of engine::World::Current()'s run; "d", "h", "m", "s" until
  // SetTimePostfixes replaces them (and without a world).
  static std::vector<std::string> TimeIds();

  // The two largest units present: "01d 02h", "01h 02m" or "02m 05s".
  static std::string ShortTime(double seconds);
  static std::string ShortTime(double seconds, const std::vector<std::string>& timePostfixes);
  // All four units when there are days, else hours (even zero), minutes and seconds: "00h 01m 05s".
  static std::string LongTime(double seconds);
  static std::string LongTime(double seconds, const std::vector<std::string>& timePostfixes);
  // "01:02:03:04", "01:02:03" or "01:05", by the largest unit present.
  static std::string TimeWithoutLocale(double seconds);

  // Takes the postfixes for `world`'s run (its GameRegistry) only when there are at least four; otherwise the
  // current ones stay.
  static void SetTimePostfixes(engine::World& world, const std::vector<std::string>& newTimeIds);
};

}  // namespace Lumakit
