#pragma once
// Hides (or returns to its pool) an effect's object once the effect has played, plus Delay seconds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/lumakit/EffectTiming.h"

namespace Lumakit {

class DisableAfterPlay : public engine::Component {
 public:
  // A component of the effect that implements EffectTiming; set by code.
  engine::Ref<engine::Component> PS;
  bool bDestroy = false;
  float Delay = 0;

  void OnEnable() override;
  void AfterPlay();

  REFLECT(DisableAfterPlay, bDestroy, Delay)
};

}  // namespace Lumakit
