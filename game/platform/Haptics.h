#pragma once
// A device that can give the player a short physical tick. Implementations only make the tick; whether the
// player wants it is decided above them (HapticsLayer).
namespace Vantora {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void LightImpact() = 0;
};

}  // namespace Vantora
