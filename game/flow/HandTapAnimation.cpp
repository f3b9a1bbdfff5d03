/*
 * Turns a looping phase into a hand pose: LoopPhase feeds Apply, which asks At for offset and
 * scale and adds the offset to the rest position. OnEnable starts the fade and the loop; OnDisable
 * stops both and leaves the hand at rest and invisible.
 */
#include "game/flow/HandTapAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/LocalPlacement.h"
#include "game/flow/LoopingPhase.h"

namespace Vantora {

namespace {
// Parts of one tap, as fractions of the period: press in, spring back, rest.
constexpr float kPressEnd = 0.35f;
constexpr float kBackEnd = 0.6f;
constexpr float kPressScale = 0.92f;
}  // namespace

HandTapAnimation::Pose HandTapAnimation::At(float phase, float reach) {
  Pose p;
  if (phase < kPressEnd) {
    // Halfway through the press, at phase 0.175, t is 0.5: a reach of 36 gives an offset of 18 and
    // a scale of 0.96.
    const float t = engine::Ease(engine::EaseType::InOutSine, PhasePart(phase, 0.f, kPressEnd));
    p.offset = reach * t;
    p.scale = 1.f + (kPressScale - 1.f) * t;
  } else if (phase < kBackEnd) {
    const float t = engine::Ease(engine::EaseType::OutQuad, PhasePart(phase, kPressEnd, kBackEnd));
    p.offset = reach * (1.f - t);
    p.scale = kPressScale + (1.f - kPressScale) * t;
  }
  return p;
}

void HandTapAnimation::OnEnable() {
  engine::RectTransform* hand = Hand.Get();
  // Recorded once only, so a later enable cannot take a displaced hand for its rest place.
  if (hand && !restKnown_) {
    rest_ = {hand->anchoredPosition, hand->GetTransform().LocalPosition().z};
    restKnown_ = true;
  }
  phase_ = 0.f;
  Apply(0.f);
  engine::World* world = GetWorld();
  if (!world) return;
  if (engine::Graphic* image = HandImage.Get()) {
    image->SetAlpha(0.f);
    fade_ = engine::TweenAlpha(*image, 1.f, fadeIn).SetEase(engine::EaseType::OutQuad);
  }
  if (period <= 0.f) return;
  // The delay lets the fade finish before the first tap. The tween reads phase_ by reference, so
  // it is owned by this component and ends with it.
  loop_ = LoopPhase(*world, phase_, period, this, [this](float v) { Apply(v); }).SetDelay(fadeIn);
}

void HandTapAnimation::OnDisable() {
  // Stopped before Apply(0), or a running loop could move the hand away from rest again.
  loop_.Kill();
  loop_.Reset();
  fade_.Kill();
  fade_.Reset();
  Apply(0.f);
  if (engine::Graphic* image = HandImage.Get()) image->SetAlpha(0.f);
}

void HandTapAnimation::Apply(float phase) {
  phase_ = phase;
  const Pose pose = At(phase, reach);
  if (engine::RectTransform* hand = Hand.Get()) {
    PlaceLocally(hand->GetGameObject(), rest_ + engine::Vec3(0.f, pose.offset, 0.f));
    hand->GetTransform().SetLocalScale(engine::Vec3(pose.scale));
  }
}

}  // namespace Vantora
