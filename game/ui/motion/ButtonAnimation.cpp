/*
 * Turns pointer events into scale tweens on one target. Press, release and exit each kill the
 * running tween before starting their own, and aim at multiples of the stored rest scale rather
 * than the current one, so interrupted presses do not add up. Completion callbacks hold a Ref, so
 * one that fires after the component is gone does nothing.
 */
#include "game/ui/motion/ButtonAnimation.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Vantora {

engine::Transform& ButtonAnimation::Target() {
  if (!transformToScale) transformToScale = &GetGameObject();
  return transformToScale->GetTransform();
}

// The target's scale at creation becomes the rest scale; SetStartScale replaces it if the button
// is resized later.
void ButtonAnimation::OnCreate() { _startScale = Target().LocalScale(); }

// Clears the progress flag itself, so the flag does not depend on a killed tween reporting
// completion.
void ButtonAnimation::KillTween() {
  _currentTween.Kill();
  _currentTween.Reset();
  _isTweeningInProgress = false;
}

void ButtonAnimation::OnPointerDown(engine::PointerEventData&) {
  _isDown = true;
  PointerDown();
}

void ButtonAnimation::PointerDown() { RunDownAnimation(_startScale * pressScalePerc); }

void ButtonAnimation::RunDownAnimation(const engine::Vec3& scale) {
  KillTween();
  if (!GetWorld()) return;
  _isTweeningInProgress = true;
  engine::Ref<ButtonAnimation> self(this);
  _currentTween = engine::TweenSystem::Of(*GetWorld()).ScaleTo(Target(), scale, pressDurationSec);
  _currentTween.OnComplete([self] {
    if (ButtonAnimation* a = self.Get()) {
      a->_isTweeningInProgress = false;
      a->_currentTween.Reset();
    }
  });
}

void ButtonAnimation::OnPointerUp(engine::PointerEventData&) {
  // A release with no press pending is ignored, for example after OnPointerExit has already sent
  // the button back.
  if (!_isDown) return;
  _isDown = false;
  PointerUp();
}

void ButtonAnimation::PointerUp() { RunUpAnimation(isScaleUp, _startScale); }

void ButtonAnimation::RunUpAnimation(bool isScaleUpParam, const engine::Vec3& scale) {
  KillTween();
  if (!isScaleUpParam || !GetWorld()) return;
  _isTweeningInProgress = true;
  auto& tweens = engine::TweenSystem::Of(*GetWorld());
  engine::Transform& target = Target();
  engine::SequenceHandle sequence = tweens.CreateSequence();
  // With the defaults this is 0.18 s up to 1.03 of the rest scale, then 0.12 s back to it.
  sequence.Append(tweens.ScaleTo(target, scale * releaseScalePerc, releaseDurationSec * RELEASE_UP_SHARE))
      .Append(tweens.ScaleTo(target, scale, releaseDurationSec * (1.f - RELEASE_UP_SHARE)));
  sequence.SetLink(&GetGameObject());
  engine::Ref<ButtonAnimation> self(this);
  sequence.OnComplete([self] {
    if (ButtonAnimation* a = self.Get()) {
      a->_isTweeningInProgress = false;
      a->_currentTween.Reset();
    }
  });
  _currentTween = sequence;
}

void ButtonAnimation::OnPointerExit(engine::PointerEventData& e) {
  // During a drag the press stays pending, so a later OnPointerUp still plays the release.
  if (e.dragging || !_isDown) return;
  const engine::Vec3 now = Target().LocalScale();
  const float dx = now.x - _startScale.x, dy = now.y - _startScale.y;
  // Still at rest size, so there is nothing to undo; _isDown stays set and the release animates as
  // usual. The limit is a squared distance, about 1e-5 in scale.
  if (dx * dx + dy * dy < 1e-10f) return;
  _isDown = false;
  KillTween();
  _isTweeningInProgress = true;
  engine::Ref<ButtonAnimation> self(this);
  _currentTween = engine::TweenSystem::Of(*GetWorld()).ScaleTo(Target(), _startScale, EXIT_RETURN_SEC);
  _currentTween.OnComplete([self] {
    if (ButtonAnimation* a = self.Get()) {
      a->_isTweeningInProgress = false;
      a->_currentTween.Reset();
    }
  });
}

}  // namespace Vantora
