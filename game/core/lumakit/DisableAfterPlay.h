#pragma once
// Hides (or returns to its pool) an effect's object once the effect has played, plus Delay seconds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/lumakit/EffectTiming.h"

namespace Lumakit {

class DisableAfterPlay : public engine::Component {
 public:
  // The effect: the engine's particle system, or any component that implements EffectTiming. Set by code; when
  // unset (a data file cannot name it), the particle system on the same object.
  engine::Ref<engine::Component> PS;
  bool bDestroy = false;
  float Delay = 0;

  void OnEnable() override;
  void AfterPlay();

  REFLECT(DisableAfterPlay, bDestroy, Delay)
};

}  // namespace Lumakit
