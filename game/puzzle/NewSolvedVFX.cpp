/*
 * Starts the effect by activating its object; a flag ignores repeated calls.
 */
#include "game/puzzle/NewSolvedVFX.h"

#include "engine/core/GameObject.h"

namespace Vantora {

void NewSolvedVFX::PlayVFX(bool /*destroyAfter*/) {
  if (isPlaying_) return;
  isPlaying_ = true;
  Owner()->SetActive(true);
}

}  // namespace Vantora
