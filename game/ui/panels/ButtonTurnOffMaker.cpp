/*
 * Switches a button between its on and off look, skipping whichever of its three references is
 * unset.
 */
#include "game/ui/panels/ButtonTurnOffMaker.h"

#include "engine/core/GameObject.h"

namespace Vantora {

void ButtonTurnOffMaker::SetTurnOff(bool isTurnOff) {
  if (BaseImageOutline) BaseImageOutline->SetEffectColor(isTurnOff ? OffColor : OnColor);
  if (OnState) OnState->SetActive(!isTurnOff);
  if (OffState) OffState->SetActive(isTurnOff);
}

}  // namespace Vantora
