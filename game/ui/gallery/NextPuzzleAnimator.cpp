/*
 * Moves a pulse component from the last chosen button to the new one, so SetNewActive has to take
 * the old pulse off before it adds another.
 */
#include "game/ui/gallery/NextPuzzleAnimator.h"

#include "engine/core/World.h"
#include "game/ui/gallery/HighlightPulse.h"

namespace Vantora {

namespace {
HighlightPulse* LivePulse(engine::GameObject& object) {
  // Pulses already destroyed are passed over, so one on its way out does not stop a new one.
  for (HighlightPulse* pulse : object.GetComponents<HighlightPulse>())
    if (!pulse->IsDestroyed()) return pulse;
  return nullptr;
}
}  // namespace

void NextPuzzleAnimator::SetNewActive(PuzzleButtonView* PBView) {
  if (PuzzleButtonView* previous = NextActiveButtonView.Get())
    if (HighlightPulse* pulse = LivePulse(previous->GetGameObject())) {
      // At once, so the button is back at rest before anything reads it this frame.
      if (engine::World* world = previous->GetWorld()) world->DestroyImmediate(pulse);
    }
  if (!PBView) return;
  NextActiveButtonView = PBView;
  if (LivePulse(PBView->GetGameObject())) return;
  HighlightPulse* pulse = PBView->GetGameObject().AddComponent<HighlightPulse>();
  pulse->PeriodSec = PulsePeriodSec;
  pulse->Scale = PulseScale;
}

}  // namespace Vantora
