#pragma once
// Small values in the preference store: the chosen language, dates in one culture-independent form, and the
// per-hour visit counts from which the notification hour is chosen. Uses the preference store of the current
// world's GameContext.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/lumakit/LumakitConstants.h"
#include "game/platform/GameContext.h"

namespace Lumakit {

class Persistence {
 public:
  static constexpr const char* DTFormat = "MM/dd/yyyy HH:mm";

  struct VisitedTimesWrapper {
    std::vector<int32_t> visitedTimes = std::vector<int32_t>(24, 0);
    REFLECT(VisitedTimesWrapper, visitedTimes)
  };

  static bool IsHasSavedLang();
  static Constants::Lang GetLang();
  static void SetLang(Constants::Lang lang);

  // 01/01/0001 00:00, the "never stored" date.
  static Vantora::LocalTime MinDate();
  static std::string FormatTime(Vantora::LocalTime time);
  // Exactly DTFormat; nullopt for anything else.
  static std::optional<Vantora::LocalTime> ParseTime(std::string_view text);

  static void SaveTimeToPersist(const std::string& Key, Vantora::LocalTime DT);
  static Vantora::LocalTime GetTimeFromPersistByKey(const std::string& Key);
  // Empty text: MinDate(). Unreadable text: "Error parsing Time!" and MinDate().
  static Vantora::LocalTime GetTimeFromPersist(const std::string& DateTimeString);

  // Counts a visit at `time`'s hour unless the last counted one is less than half an hour old.
  static void AddVisitedTime(Vantora::LocalTime time);
  // The hour (0-23) with the most visits, ties to the earliest; 11 with no statistics.
  static int GetMostVisitedTime();

  static constexpr const char* LANG_KEY = "Lang";
  static constexpr const char* LAST_ACTIVE_TIME_KEY = "LastActiveTime";
  static constexpr const char* VISITED_TIME_KEY = "VisitedTime";
};

}  // namespace Lumakit
