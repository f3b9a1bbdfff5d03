#pragma once
// The interface's fades of canvas groups and images (1 s each unless instant).
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Vantora {

class TweeningExt {
 public:
  static constexpr float FADE_SEC = 1.f;

  // Stops the group taking the pointer at once, then fades it to 0.
  static void FadeOut(engine::CanvasGroup& canvasGroup, bool instant);
  // Fades the group to 1; it takes the pointer again only once the fade has ended.
  static void FadeIn(engine::CanvasGroup& canvasGroup, bool instant);
  // To alpha 0 when toZero, else to 1; the colour is kept.
  static void FadeOut(engine::Graphic& image, bool toZero, bool instant);
};

}  // namespace Vantora
