#pragma once
// The desktop's haptics: a brief, light rumble on the first connected game controller; nothing without one.
// The controller is looked for at each impact, so one plugged in mid-game works.
#include <memory>

#include "game/platform/Haptics.h"

namespace Vantora {

class ControllerHaptics final : public Haptics {
 public:
  ControllerHaptics();
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  void LightImpact() override;

 private:
  struct Controller;
  std::unique_ptr<Controller> controller_;
  bool available_ = false;  // SDL's controller subsystem started
};

}  // namespace Vantora
