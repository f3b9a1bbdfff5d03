#pragma once
// One local notification as the game fills it in. A plain value: every adapter reads the same fields.
#include <cstdint>
#include <string>

#include "game/platform/LocalCalendar.h"

namespace Vantora {

struct NotificationColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct IGameNotification {
  int Id = 0;
  std::string Title;
  std::string Body;
  // Wall-clock time on the local calendar; the adapter turns it into an instant when it schedules.
  LocalTime DeliveryTime{};
  std::string SmallIcon;
  std::string LargeIcon;
  NotificationColor Color;
};

}  // namespace Vantora
