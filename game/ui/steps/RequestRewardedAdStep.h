#pragma once
// The automation step "requestRewardedAd": asks the ad flow for a rewarded video as a requester would, and
// logs what comes back ("Rewarded ad: reward earned (PLACEMENT)", "Rewarded ad: closed (PLACEMENT)",
// "Rewarded ad: failed to display (PLACEMENT)"), so a script waits on those lines. Script keys: "placement"
// (default "hint"). Fails when the scene has no ad flow.
#include "engine/automation/AutomationRunner.h"

namespace Vantora {

class RequestRewardedAdStep {
 public:
  static constexpr const char* kName = "requestRewardedAd";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace Vantora
