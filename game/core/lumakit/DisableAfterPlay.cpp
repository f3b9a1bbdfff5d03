/*
 * Each time it is enabled, works out how long the effect plays and sets a timer that hides or
 * pools the object.
 */
#include "game/core/lumakit/DisableAfterPlay.h"

#include "engine/render/ParticleSystem.h"
#include "game/core/lumakit/PoolExtensionMethods.h"

namespace Lumakit {

void DisableAfterPlay::OnEnable() {
  if (!PS.Get()) PS = GetGameObject().GetComponent<engine::ParticleSystem>();
  float duration = 0;
  float speed = 1;
  if (const auto* ps = dynamic_cast<const engine::ParticleSystem*>(PS.Get())) {
    duration = ps->duration;
    speed = ps->simulationSpeed;
  } else if (const auto* timing = dynamic_cast<const EffectTiming*>(PS.Get())) {
    duration = timing->EffectDuration();
    speed = timing->EffectSimulationSpeed();
  } else {
    return;
  }
  // A duration of 3 at speed 2 lasts 1.5 seconds. A speed of zero or less cannot divide, so the
  // plain duration is used.
  const float length = speed > 0 ? duration / speed : duration;
  Invoke(length + Delay, [this] { AfterPlay(); });
}

void DisableAfterPlay::AfterPlay() {
  if (bDestroy)
    PoolExtensionMethods::PoolDestroy(Owner());
  else
    Owner()->SetActive(false);
}

}  // namespace Lumakit
