#pragma once
// A particle effect that switches its object off once one run of its particle system is over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace Vantora {

class VFXDisableAfterPlay : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> MainPS;
  REFLECT(VFXDisableAfterPlay, MainPS)

  void PlayVFX();
  void DisableAfterPlayback();

  void OnEnable() override;
};

}  // namespace Vantora
