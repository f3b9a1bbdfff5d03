#pragma once
// The new-solve mark: plays once per object and never again; later solves play copies of it.
#include "game/puzzle/VFXDisableAfterPlay.h"

namespace Vantora {

class NewSolvedVFX : public VFXDisableAfterPlay {
 public:
  REFLECT_DERIVED(NewSolvedVFX, VFXDisableAfterPlay)

  // `destroyAfter` has no effect.
  void PlayVFX(bool destroyAfter);
  bool IsPlaying() const { return isPlaying_; }

 private:
  bool isPlaying_ = false;
};

}  // namespace Vantora
