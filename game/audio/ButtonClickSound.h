#pragma once
// The click sound of a button: at creation it takes the button on its object and plays a random BTN_CLICK
// clip on each of its clicks. OnClick plays it for anything else that stands for a click.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Vantora {

class ButtonClickSound : public engine::Component {
 public:
  engine::Ref<engine::Button> Button;
  REFLECT(ButtonClickSound)

  void OnCreate() override;
  void OnDestroy() override;
  void OnClick();
};

}  // namespace Vantora
