#pragma once
// The local-notification service: channels, and notifications scheduled and cancelled by id, delivered while
// the game is not running. All calls on the main thread.
#include <string>

#include "game/platform/GameNotificationChannel.h"
#include "game/platform/IGameNotification.h"

namespace Vantora {

class IGameNotificationsPlatform {
 public:
  virtual ~IGameNotificationsPlatform() = default;

  virtual void RegisterChannel(const GameNotificationChannel& channel) = 0;
  // The channel every later notification goes to; it must have been registered.
  virtual void SetDefaultChannel(const std::string& channelId) = 0;
  virtual IGameNotification CreateNotification() = 0;
  // Delivers `notification` at its DeliveryTime on the default channel, replacing one with the same id.
  virtual void ScheduleNotification(const IGameNotification& notification) = 0;
  // Nothing happens for an id that is not scheduled.
  virtual void CancelNotification(int id) = 0;
  virtual void OnForeground() = 0;
  virtual void OnBackground() = 0;
  // Whether Release has anything to give back.
  virtual bool HasReleasableResources() const { return false; }
  virtual void Release() {}
};

}  // namespace Vantora
