#pragma once
// The click sound of a button: a random BTN_CLICK clip. There is no button widget yet, so whatever stands for
// the button's click calls OnClick; once buttons exist this component subscribes to the click of the button on
// its object at creation.
#include "engine/core/Component.h"

namespace Vantora {

class ButtonClickSound : public engine::Component {
 public:
  REFLECT(ButtonClickSound)

  void OnClick();
};

}  // namespace Vantora
