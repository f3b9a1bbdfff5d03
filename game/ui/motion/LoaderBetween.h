#pragma once
// The full-screen cover that fades in and out between screens. Show and Hide are routines the caller waits
// for; overlapping calls are not guarded, so callers run them one after another.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIImage.h"

namespace Vantora {

class LoaderBetween : public engine::Component {
 public:
  // Used when no settings are loaded.
  static constexpr float DEFAULT_TIME = 0.5f;

  // Seconds of one fade; -1 until read from the settings at the first Show or Hide.
  float timeToShowHide = -1.f;
  engine::Ref<engine::UIImage> LoaderBcgrImage;
  REFLECT(LoaderBetween, timeToShowHide, LoaderBcgrImage)

  // Covers the screen (no wait when already opaque), then moves the cover in front of its siblings.
  engine::Routine Show();
  // Uncovers the screen (no wait when already clear), then deactivates the cover.
  engine::Routine Hide();

 private:
  void SetTimeToShowHide();
  engine::UIImage* Image();
};

}  // namespace Vantora
