#include "game/core/lumakit/DisableAfterPlay.h"

#include "game/core/lumakit/PoolExtensionMethods.h"

namespace Lumakit {

void DisableAfterPlay::OnEnable() {
  const auto* timing = dynamic_cast<const EffectTiming*>(PS.Get());
  if (!timing) return;
  const float speed = timing->EffectSimulationSpeed();
  const float length = speed > 0 ? timing->EffectDuration() / speed : timing->EffectDuration();
  Invoke(length + Delay, [this] { AfterPlay(); });
}

void DisableAfterPlay::AfterPlay() {
  if (bDestroy)
    PoolExtensionMethods::PoolDestroy(Owner());
  else
    Owner()->SetActive(false);
}

}  // namespace Lumakit
