#pragma once
// How a notification channel presents what arrives on it. Adapters map what their platform can show.
#include <string>

namespace Vantora {

enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
  bool ShowsBadge = false;
  bool ShowLights = false;
  bool Vibrates = false;
  bool HighPriority = false;
  NotificationStyle Style = NotificationStyle::Default;
  PrivacyMode Privacy = PrivacyMode::Private;
};

}  // namespace Vantora
