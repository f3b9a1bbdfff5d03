#pragma once
// Fills the ad flow's interface hooks with the scene's panel manager: the waiting box, the no-internet box and
// the information box. The manager is looked up at each call, since it lives per scene while the ad flow
// lives for the whole run; with no manager in the scene the step is logged and skipped.
namespace Vantora {

class Ads;

void InstallAdsPanelHooks(Ads& ads);

}  // namespace Vantora
