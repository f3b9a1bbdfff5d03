#pragma once
// Pushes its object away from a centre as a wave front passes it, pauses as long again, then eases it back
// to where it started. Clocked on time since the scene was loaded.
#include <cstdint>

#include "engine/core/Component.h"

namespace Vantora {

class WaveMeshEffect : public engine::Component {
 public:
  float Duration = 0.15f;
  int32_t Phase = 0;
  engine::Vec2 Center{0, 0};
  float StartTime = 0.f;
  int32_t WaveRange = 10;
  float Speed = 2.f;
  engine::Vec3 InitialPos{0, 0, 0};
  REFLECT(WaveMeshEffect, Duration, Phase, Center, StartTime, WaveRange, Speed, InitialPos)

  void Init(engine::Vec2 CenterToSet, float DurationToSet, int32_t WaveRangeToSet, int32_t PhaseToSet,
            float StartTimeToSet);

  void OnUpdate() override;

 private:
  float SceneTime() const;
  bool started_ = false;
};

}  // namespace Vantora
