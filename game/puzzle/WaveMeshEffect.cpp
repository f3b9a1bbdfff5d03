/*
 * Moves an object through a push and a return, with Phase and StartTime as the state carried
 * between frames. Phase 0 covers the outward push; when Duration runs out the clock restarts in
 * phase 1, which first waits and then eases towards InitialPos.
 */
#include "game/puzzle/WaveMeshEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Vantora {

void WaveMeshEffect::Init(engine::Vec2 CenterToSet, float DurationToSet, int32_t WaveRangeToSet, int32_t PhaseToSet,
                          float StartTimeToSet) {
  Center = CenterToSet;
  Duration = DurationToSet;
  WaveRange = WaveRangeToSet;
  Phase = PhaseToSet;
  StartTime = StartTimeToSet;
}

float WaveMeshEffect::SceneTime() const {
  const engine::World* world = GetWorld();
  return world ? world->GetTime().TimeSinceSceneLoad() : 0.f;
}

void WaveMeshEffect::OnUpdate() {
  engine::Transform& t = Owner()->GetTransform();
  if (!started_) {
    // The first frame's values win over whatever the template or Init gave.
    started_ = true;
    InitialPos = t.Position();
    StartTime = SceneTime();
    Duration = 0.15f;
    Phase = 0;
    Center = {0, 0};
    WaveRange = 10;
  }
  const float now = SceneTime();
  const float elapsed = now - StartTime;
  const float dt = GetWorld() ? GetWorld()->GetTime().deltaTime : 0.f;
  if (elapsed < Duration) {
    if (Phase != 0) return;
    const engine::Vec3 p = t.Position();
    const engine::Vec2 away = engine::Vec2(p.x, p.y) - Center;
    const float d = glm::length(away);
    // The front covers WaveRange over Duration: at 0.075 of 0.15 s it has reached 5 of 10 units.
    // An object exactly on Center has no direction to move in, and the division below needs d
    // above 0.
    if (elapsed / Duration < d / static_cast<float>(WaveRange) || d <= 0.f) return;
    const engine::Vec2 step = away / d * Speed * dt;
    t.SetPosition({p.x + step.x, p.y + step.y, p.z});
    return;
  }
  if (Phase == 0) {
    // Restarting the clock makes the Phase test above hold the object still for another Duration.
    StartTime = now;
    Phase = 1;
    return;
  }
  const engine::Vec3 p = t.Position();
  // The clamp stops a long frame from overshooting: Speed 2 with dt 0.6 gives 1.2, cut to 1, which
  // lands on InitialPos.
  t.SetPosition(p + (InitialPos - p) * std::clamp(Speed * dt, 0.f, 1.f));
}

}  // namespace Vantora
