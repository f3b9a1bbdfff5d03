#pragma once
// Re-engagement notifications: when the player leaves, four are scheduled (one, two, three and seven days
// later, at the hour the game is most often opened); when the game comes back they are cancelled and the
// visit is counted. Lives on Game's object in the start-up scene and is initialised once by Game. The player
// can turn the reminders off in the settings: then leaving schedules nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/platform/GameNotificationChannel.h"
#include "game/platform/IGameNotification.h"
#include "game/platform/IGameNotificationsPlatform.h"

namespace engine {
class World;
}

namespace Vantora {

class Game;

class GameNotificationsManager : public engine::Component {
 public:
  struct NotificationRow {
    int id;
    size_t titleIndex;
    size_t bodyIndex;
    int days;
  };
  static constexpr NotificationRow kRows[] = {{1, 0, 1, 1}, {2, 2, 3, 2}, {3, 4, 5, 3}, {4, 6, 7, 7}};
  static constexpr const char* kSmallIcon = "ic_stat_mail";
  static constexpr const char* kLargeIcon = "big";
  static constexpr NotificationColor kColor{0, 179, 2, 255};
  // The player's choice in the preference store: unset means on.
  static constexpr const char* kRemindersKey = "Reminders";
  static constexpr int kRemindersOn = 2;
  static constexpr int kRemindersOff = 1;

  // The adapter; null until Initialize.
  IGameNotificationsPlatform* Platform() const { return platform_; }
  bool Initialized() const { return initialized_; }
  // Title and body of notification 1, then of 2, 3 and 4.
  std::vector<std::string> NotificationTexts;

  // Refused (logged as an error, returns false) when already initialised.
  bool Initialize(const std::string& channelId, const std::vector<std::string>& texts);
  void OnForegrounding();
  void OnBackgrounding();
  // nullopt without an adapter, and before Initialize (logged as an error).
  std::optional<IGameNotification> CreateNotification();
  void ScheduleNotification(const std::optional<IGameNotification>& notification);
  void ScheduleAllNotifications();
  // The reminders switch. Turning it off also cancels what is already scheduled.
  bool RemindersOn() const;
  void SetRemindersOn(bool on);

  static GameNotificationChannel GameChannel(const std::string& channelId);
  // Backslash escapes (\n, \t, \\, \", \') resolved; any other backslash stays as it is.
  static std::string ResolveEscapes(const std::string& text);

  void OnPause(bool paused) override;
  void OnDestroy() override;

  // Adds the manager to Game's object and makes it Game's NotificationsManager.
  static GameNotificationsManager& AddToStartupScene(engine::World& world, Game& game);

  REFLECT(GameNotificationsManager)

 private:
  IGameNotificationsPlatform* platform_ = nullptr;
  bool initialized_ = false;
};

}  // namespace Vantora
