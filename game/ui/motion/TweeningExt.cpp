/*
 * Sets or tweens the alpha of canvas groups and graphics, and ties a group's pointer blocking to
 * it: off as soon as a fade-out starts, on again when a fade-in has finished.
 */
#include "game/ui/motion/TweeningExt.h"

#include "engine/core/Ref.h"
#include "engine/ui/UiTweens.h"

namespace Vantora {

void TweeningExt::FadeOut(engine::CanvasGroup& canvasGroup, bool instant) {
  canvasGroup.blocksRaycasts = false;
  if (instant)
    canvasGroup.SetAlpha(0.f);
  else
    engine::TweenAlpha(canvasGroup, 0.f, FADE_SEC);
}

void TweeningExt::FadeIn(engine::CanvasGroup& canvasGroup, bool instant) {
  if (instant) {
    canvasGroup.SetAlpha(1.f);
    canvasGroup.blocksRaycasts = true;
    return;
  }
  // The completion runs after the fade, when the group may be gone, so it checks a Ref instead of
  // keeping the reference.
  engine::Ref<engine::CanvasGroup> group(&canvasGroup);
  engine::TweenAlpha(canvasGroup, 1.f, FADE_SEC).OnComplete([group] {
    if (engine::CanvasGroup* g = group.Get()) g->blocksRaycasts = true;
  });
}

void TweeningExt::FadeOut(engine::Graphic& image, bool toZero, bool instant) {
  const float target = toZero ? 0.f : 1.f;
  if (instant)
    image.SetAlpha(target);
  else
    engine::TweenAlpha(image, target, FADE_SEC);
}

}  // namespace Vantora
