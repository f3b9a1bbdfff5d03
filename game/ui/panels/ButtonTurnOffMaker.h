#pragma once
// The look of an on/off switch button: the outline colour and which of two state objects shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Shadow.h"

namespace Vantora {

class ButtonTurnOffMaker : public engine::Component {
 public:
  engine::Ref<engine::Outline> BaseImageOutline;
  engine::Ref<engine::GameObject> OnState;
  engine::Color OnColor{0.298f, 0.765f, 0.541f, 1.f};
  engine::Ref<engine::GameObject> OffState;
  engine::Color OffColor{0.788f, 0.812f, 0.867f, 1.f};
  REFLECT(ButtonTurnOffMaker, BaseImageOutline, OnState, OnColor, OffState, OffColor)

  void SetTurnOff(bool isTurnOff);
};

}  // namespace Vantora
