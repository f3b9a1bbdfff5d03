#pragma once
// An on/off widget: a click flips isOn, shows or hides `graphic` (a check mark) and raises onValueChanged.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = false;
  Ref<Graphic> graphic;
  REFLECT_DERIVED(Toggle, Selectable, isOn, graphic)

  Event<bool> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnEnable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Show();
};

}  // namespace engine
