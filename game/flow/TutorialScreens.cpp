/*
 * Places the drag pointer for counter values 4 and 5, whose rotations turn its stroke down and
 * down-left.
 */
#include "game/flow/TutorialScreens.h"

namespace Vantora {

std::optional<TutorialScreens::PlumePlacement> TutorialScreens::PlumeFor(int screenIdx) {
  switch (screenIdx) {
    case 4:
      return PlumePlacement{{-10.f, 360.f, 0.f}, -90.f};
    case 5:
      return PlumePlacement{{260.f, 400.f, 0.f}, -135.f};
    default:
      return std::nullopt;
  }
}

}  // namespace Vantora
