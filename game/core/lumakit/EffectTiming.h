#pragma once
// What DisableAfterPlay needs of a particle effect: how long it plays and how fast it is simulated. A particle
// system component provides it (directly or through a small adapter component).
namespace Lumakit {

class EffectTiming {
 public:
  virtual ~EffectTiming() = default;
  virtual float EffectDuration() const = 0;
  virtual float EffectSimulationSpeed() const = 0;
};

}  // namespace Lumakit
