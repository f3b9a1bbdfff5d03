/*
 * Lets a test inspect both what is still pending and the order of the calls that led there:
 * scheduled holds the current state, while calls keeps schedules, cancels and foreground or
 * background changes as text.
 */
#pragma once
// Test double of the notification service: keeps what is scheduled by id and counts every call.
#include <map>
#include <string>
#include <vector>

#include "game/platform/IGameNotificationsPlatform.h"

namespace Vantora {

class FakeNotificationsPlatform final : public IGameNotificationsPlatform {
 public:
  void RegisterChannel(const GameNotificationChannel& channel) override { channels.push_back(channel); }
  void SetDefaultChannel(const std::string& channelId) override { defaultChannel = channelId; }
  IGameNotification CreateNotification() override { return {}; }
  void ScheduleNotification(const IGameNotification& notification) override {
    // A second schedule with the same id replaces the first here, yet adds another line to calls.
    scheduled[notification.Id] = notification;
    // Takes the default channel as it stands now; a later SetDefaultChannel leaves this entry
    // alone.
    channelOf[notification.Id] = defaultChannel;
    calls.push_back("schedule " + std::to_string(notification.Id));
  }
  void CancelNotification(int id) override {
    // An unknown id erases nothing but still adds its line to calls.
    scheduled.erase(id);
    calls.push_back("cancel " + std::to_string(id));
  }
  void OnForeground() override { calls.push_back("foreground"); }
  void OnBackground() override { calls.push_back("background"); }
  bool HasReleasableResources() const override { return true; }
  void Release() override { ++released; }

  std::vector<GameNotificationChannel> channels;
  std::string defaultChannel;
  std::map<int, IGameNotification> scheduled;
  std::map<int, std::string> channelOf;
  std::vector<std::string> calls;
  int released = 0;
};

}  // namespace Vantora
