/*
 * Enabling the object, through PlayVFX or otherwise, schedules its own switch-off after the
 * particle system's duration; without MainPS it stays on.
 */
#include "game/puzzle/VFXDisableAfterPlay.h"

#include "engine/core/GameObject.h"

namespace Vantora {

void VFXDisableAfterPlay::PlayVFX() { Owner()->SetActive(true); }

void VFXDisableAfterPlay::DisableAfterPlayback() { Owner()->SetActive(false); }

void VFXDisableAfterPlay::OnEnable() {
  if (engine::ParticleSystem* ps = MainPS.Get()) Invoke(ps->duration, [this] { DisableAfterPlayback(); });
}

}  // namespace Vantora
