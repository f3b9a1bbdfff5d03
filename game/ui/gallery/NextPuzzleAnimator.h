#pragma once
// Highlights the gallery button of the puzzle to play next with a HighlightPulse on its object; a new
// choice takes it off the previous button, and no button leaves none highlighted.
#include "engine/core/Component.h"
#include "game/ui/gallery/PuzzleButtonView.h"

namespace Vantora {

class NextPuzzleAnimator : public engine::Component {
 public:
  engine::Ref<PuzzleButtonView> NextActiveButtonView;
  // Designer values handed to every pulse it adds.
  float PulsePeriodSec = 1.6f;
  float PulseScale = 0.04f;
  REFLECT(NextPuzzleAnimator, NextActiveButtonView, PulsePeriodSec, PulseScale)

  void SetNewActive(PuzzleButtonView* PBView);
};

}  // namespace Vantora
