/*
 * Switches the attention loop's enabled flag around presses: off on press, on again after a wait
 * started by the release.
 */
#include "game/ui/motion/NeedClickButton.h"

namespace Vantora {

void NeedClickButton::TurnOn() {
  if (ButtonAnimator) ButtonAnimator->SetEnabled(true);
}

void NeedClickButton::TurnOffForever() {
  // Cancels a pending EnableAfterRelease, which would otherwise switch the loop back on.
  StopAllRoutines();
  if (ButtonAnimator) ButtonAnimator->SetEnabled(false);
}

void NeedClickButton::OnBuyButtonDown(engine::PointerEventData&) {
  if (ButtonAnimator) ButtonAnimator->SetEnabled(false);
}

void NeedClickButton::OnBuyButtonUp(engine::PointerEventData&) {
  // Without a ButtonAnimation there is no release to wait out, so the wait is zero.
  const float wait = ButtonAnimation ? ButtonAnimation->releaseDurationSec : 0.f;
  StartRoutine(EnableAfterRelease(wait));
}

engine::Routine NeedClickButton::EnableAfterRelease(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (ButtonAnimator) ButtonAnimator->SetEnabled(true);
}

}  // namespace Vantora
