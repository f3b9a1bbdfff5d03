#pragma once
// A pressable widget: raises onClick when a press that began on it ends on it (a press a scrolling list took
// over is no click), while it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  REFLECT_DERIVED(Button, Selectable)

  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
