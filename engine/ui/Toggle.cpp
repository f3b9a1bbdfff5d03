/*
 * Keeps the check graphic enabled exactly as isOn says; SetIsOn ignores an unchanged value and
 * raises the event after the graphic has been updated.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::Show() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  Show();
}

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(on);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
