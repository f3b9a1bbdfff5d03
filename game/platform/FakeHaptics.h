#pragma once
// Test double: counts the impacts it was asked for.
#include "game/platform/Haptics.h"

namespace Vantora {

class FakeHaptics final : public Haptics {
 public:
  void LightImpact() override { ++impacts; }
  int impacts = 0;
};

}  // namespace Vantora
