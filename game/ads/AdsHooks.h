#pragma once
// What the ad flow asks of modules above it or beside it: the waiting box and the information boxes of the
// panel manager, and the connectivity check. The panels fill their own entries; an empty one is logged and
// skipped (no box: the wait runs without one). An empty check is ServerConnection::Ping.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vantora {

struct AdsHooks {
  // UIManager.ShowNoAdsPanel(onClose): opens the waiting box, whose close button calls onClose; returns the
  // box, or null when there is none.
  std::function<engine::Ref<engine::Component>(engine::Action onClose)> showNoAdsPanel;
  // Closes the waiting box opened above (as the flow's own step, not as the player's cancel).
  std::function<void(engine::Component& panel)> closeNoAdsPanel;
  // UIManager.ShowNoInternetPanel(): the information box with "SID_NO_INTERNET".
  engine::Action showNoInternetPanel;
  // The information box with a text.
  std::function<void(const std::string& text)> showInfoPanel;
  // The connectivity check, run as a routine on the Ads object; empty: ServerConnection::Ping.
  std::function<engine::Routine(std::function<void(bool hasInternet)> callback)> ping;
};

}  // namespace Vantora
