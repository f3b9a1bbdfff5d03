/*
 * Schedules reminder notifications when the game goes to the background and cancels them when it
 * returns. Initialize must come first: it stores the texts, finds the platform adapter and
 * registers the channel. After that OnPause switches between OnBackgrounding and OnForegrounding.
 * Each return also records a visit, and those visits decide the hour at which the next reminders
 * are delivered.
 */
#include "game/core/GameNotificationsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/content/lumakit/Persistence.h"
#include "game/core/Game.h"
#include "game/platform/GameContext.h"

namespace Vantora {

GameNotificationChannel GameNotificationsManager::GameChannel(const std::string& channelId) {
  GameNotificationChannel channel;
  channel.Id = channelId;
  channel.Name = "Game Channel";
  channel.Description = "Generic notifications";
  channel.ShowsBadge = false;
  channel.ShowLights = true;
  channel.Vibrates = true;
  channel.HighPriority = true;
  channel.Style = NotificationStyle::Popup;
  channel.Privacy = PrivacyMode::Public;
  return channel;
}

// Turns backslash pairs into the characters they stand for. The second character of a known pair
// is consumed with the first, so two backslashes followed by n give one backslash and a plain n. A
// lone backslash at the end is kept.
std::string GameNotificationsManager::ResolveEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case '\'':
        out += '\'';
        break;
      default:
        out += '\\';
        // Skips the extra step below, so the character after an unknown escape is read again as
        // ordinary text: \q stays \q.
        continue;
    }
    ++i;
  }
  return out;
}

bool GameNotificationsManager::Initialize(const std::string& channelId, const std::vector<std::string>& texts) {
  if (initialized_) {
    engine::Log::Error("NotificationsManager already initialized.");
    return false;
  }
  // Set even when no platform is found, so a second call is refused in that case too; the first
  // still returns true.
  initialized_ = true;
  NotificationTexts = texts;
  engine::World* world = GetWorld();
  platform_ = world ? &GameContext::Of(*world).Notifications() : nullptr;
  if (platform_) {
    platform_->RegisterChannel(GameChannel(channelId));
    platform_->SetDefaultChannel(channelId);
    // Start-up counts as coming to the foreground: it records a visit and removes reminders left
    // from the previous run.
    OnForegrounding();
  }
  return true;
}

void GameNotificationsManager::OnForegrounding() {
  if (!platform_) return;
  platform_->OnForeground();
  engine::World* world = GetWorld();
  if (world) Lumakit::Persistence::AddVisitedTime(GameContext::Of(*world).LocalNow());
  for (const NotificationRow& row : kRows) platform_->CancelNotification(row.id);
}

void GameNotificationsManager::OnBackgrounding() {
  if (!platform_) return;
  platform_->OnBackground();
  if (!RemindersOn()) {
    engine::Log::Info("NotificationsManager: reminders are off, none scheduled");
    return;
  }
  ScheduleAllNotifications();
}

// Reminders are on unless the stored value is exactly the off value; a missing setting or a
// missing world counts as on.
bool GameNotificationsManager::RemindersOn() const {
  engine::World* world = GetWorld();
  return !world || GameContext::Of(*world).Prefs().GetInt(kRemindersKey, kRemindersOn) != kRemindersOff;
}

void GameNotificationsManager::SetRemindersOn(bool on) {
  engine::World* world = GetWorld();
  if (!world) return;
  GameContext::Of(*world).Prefs().SetInt(kRemindersKey, on ? kRemindersOn : kRemindersOff);
  // Switching off takes effect at once for reminders already scheduled. Switching on schedules
  // nothing here; that happens at the next move to the background.
  if (!on && platform_)
    for (const NotificationRow& row : kRows) platform_->CancelNotification(row.id);
}

std::optional<IGameNotification> GameNotificationsManager::CreateNotification() {
  if (!initialized_) {
    engine::Log::Error("Must call Initialize() first.");
    return std::nullopt;
  }
  if (!platform_) return std::nullopt;
  return platform_->CreateNotification();
}

void GameNotificationsManager::ScheduleNotification(const std::optional<IGameNotification>& notification) {
  if (!initialized_) {
    engine::Log::Error("Must call Initialize() first.");
    return;
  }
  if (!notification || !platform_) return;
  platform_->ScheduleNotification(*notification);
}

void GameNotificationsManager::ScheduleAllNotifications() {
  // The rows index into the texts, so a shorter list is refused before any of them is read.
  if (!initialized_ || NotificationTexts.size() < 8) {
    engine::Log::Error("Cant show notifications!");
    return;
  }
  engine::World* world = GetWorld();
  if (!world) return;
  using namespace std::chrono;
  const int hour = Lumakit::Persistence::GetMostVisitedTime();
  // Cut to midnight so that the row's days and the hour can be added. On a Monday at 22:15, a row
  // with days 1 and the hour 19 gives Tuesday 19:00.
  const LocalTime today = floor<days>(GameContext::Of(*world).LocalNow());
  for (const NotificationRow& row : kRows) {
    std::optional<IGameNotification> n = CreateNotification();
    if (!n) return;
    n->Id = row.id;
    n->Title = NotificationTexts[row.titleIndex];
    n->Body = ResolveEscapes(NotificationTexts[row.bodyIndex]);
    // Calendar arithmetic on the local date: the adapter finds the instant, daylight-saving changes included.
    n->DeliveryTime = today + days{row.days} + hours{hour};
    n->SmallIcon = kSmallIcon;
    n->LargeIcon = kLargeIcon;
    n->Color = kColor;
    ScheduleNotification(n);
  }
}

void GameNotificationsManager::OnPause(bool paused) {
  if (!platform_ || !initialized_) return;
  if (paused)
    OnBackgrounding();
  else
    OnForegrounding();
}

void GameNotificationsManager::OnDestroy() {
  if (platform_ && platform_->HasReleasableResources()) platform_->Release();
  // Later pause events then return early instead of reaching a released adapter.
  platform_ = nullptr;
}

// Has to run before the second half of start-up, where Game calls Initialize through this
// reference or skips the notifications if it is empty.
GameNotificationsManager& GameNotificationsManager::AddToStartupScene(engine::World&, Game& game) {
  auto* manager = game.Owner()->AddComponent<GameNotificationsManager>();
  game.NotificationsManager = manager;
  return *manager;
}

}  // namespace Vantora
