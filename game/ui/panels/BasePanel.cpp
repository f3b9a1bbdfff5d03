/*
 * Plays the entrance and exit that pop-ups share; a null background or inner panel just drops its
 * part of the animation. The exit sets IsClosing, which nothing here clears, so a second call does
 * nothing. The close callback goes through a reference and is skipped if the panel is gone when
 * the fade ends.
 */
#include "game/ui/panels/BasePanel.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/platform/GameContext.h"

namespace Vantora {

void BasePanel::PlayPopUpShow(engine::UIImage* BcgrImage, engine::RectTransform* InnerPanel) {
  if (BcgrImage) {
    // Read before the alpha is zeroed, or the fade would end at 0.
    const float target = BcgrImage->Alpha();
    BcgrImage->SetAlpha(0.f);
    engine::TweenAlpha(*BcgrImage, target, SHOW_FADE_SEC);
  }
  // With reduced motion the panel fades in where it stands.
  if (InnerPanel && GetWorld() && !GameContext::ReducedMotion())
    engine::TweenSystem::Of(*GetWorld())
        .PunchScale(InnerPanel->GetTransform(), engine::Vec3(PUNCH_SCALE, PUNCH_SCALE, 0.f), PUNCH_SEC, PUNCH_VIBRATO,
                    PUNCH_ELASTICITY);
}

void BasePanel::PlayPopUpClose(engine::UIImage* BcgrImage, engine::RectTransform* InnerPanel,
                               const CloseCallback& OnCloseCallback) {
  if (IsClosing) return;
  IsClosing = true;
  engine::World* world = GetWorld();
  if (InnerPanel && world) {
    auto& tweens = engine::TweenSystem::Of(*world);
    // A punch still running from the entrance would keep writing the scale against the shrink.
    tweens.Kill(&InnerPanel->GetTransform());
    tweens.ScaleTo(InnerPanel->GetTransform(), engine::Vec3(0.f, 0.f, 1.f), CLOSE_SCALE_SEC)
        .SetEase(engine::EaseType::InBack);
  }
  engine::Ref<BasePanel> self(this);
  auto done = [self, OnCloseCallback] {
    if (BasePanel* panel = self.Get(); panel && OnCloseCallback) OnCloseCallback(panel);
  };
  if (!BcgrImage) {
    done();
    return;
  }
  engine::TweenAlpha(*BcgrImage, 0.f, CLOSE_FADE_SEC).OnComplete(done);
}

}  // namespace Vantora
