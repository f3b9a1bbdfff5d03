/*
 * Turns a looping phase into a finger pose and writes it to the widgets. OnEnable records the
 * finger's rest place once and starts the loop, whose callback runs Apply; OnDisable stops the
 * loop and applies phase 0, which leaves the finger transparent at its rest place.
 */
#include "game/flow/PointerDragAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/flow/LocalPlacement.h"
#include "game/flow/LoopingPhase.h"

namespace Vantora {

namespace {
// Parts of one stroke, as fractions of the period: the finger appears and presses, slides, lifts away.
constexpr float kPressEnd = 0.15f;
constexpr float kSlideEnd = 0.65f;
constexpr float kLiftEnd = 0.8f;
constexpr float kPressScale = 1.15f;
constexpr float kLiftScale = 1.1f;
constexpr float kTrackAlpha = 0.9f;
}  // namespace

PointerDragAnimation::Pose PointerDragAnimation::At(float phase, float distance) {
  Pose p;
  if (phase < kPressEnd) {
    const float t = engine::Ease(engine::EaseType::OutQuad, PhasePart(phase, 0.f, kPressEnd));
    p.alpha = t;
    // Shrinks from 1.15 to 1 while the finger fades in: at t = 0.5 the scale is 1.075.
    p.scale = kPressScale + (1.f - kPressScale) * t;
  } else if (phase < kSlideEnd) {
    p.offset = distance * engine::Ease(engine::EaseType::InOutSine, PhasePart(phase, kPressEnd, kSlideEnd));
    p.alpha = 1.f;
  } else if (phase < kLiftEnd) {
    const float t = engine::Ease(engine::EaseType::InQuad, PhasePart(phase, kSlideEnd, kLiftEnd));
    p.offset = distance;
    p.alpha = 1.f - t;
    p.scale = 1.f + (kLiftScale - 1.f) * t;
  }
  // From phase 0.8 on the default pose stands, with alpha 0 and offset 0, so the jump back to the
  // start is not seen.
  return p;
}

void PointerDragAnimation::OnEnable() {
  engine::RectTransform* finger = Finger.Get();
  // Read before the first Apply moves the finger and kept over later enables, since each pose is
  // an offset from this place.
  if (finger && !restKnown_) {
    rest_ = {finger->anchoredPosition, finger->GetTransform().LocalPosition().z};
    restKnown_ = true;
  }
  phase_ = 0.f;
  Apply(0.f);
  engine::World* world = GetWorld();
  // Without a positive period no loop starts, and the finger stays in the transparent pose of
  // phase 0.
  if (!world || period <= 0.f) return;
  loop_ = LoopPhase(*world, phase_, period, this, [this](float v) { Apply(v); });
}

void PointerDragAnimation::OnDisable() {
  loop_.Kill();
  loop_.Reset();
  Apply(0.f);
}

void PointerDragAnimation::Apply(float phase) {
  phase_ = phase;
  const Pose pose = At(phase, distance);
  if (engine::RectTransform* finger = Finger.Get()) {
    PlaceLocally(finger->GetGameObject(), rest_ + engine::Vec3(pose.offset, 0.f, 0.f));
    finger->GetTransform().SetLocalScale(engine::Vec3(pose.scale));
    if (keepFingerUpright) {
      const engine::Canvas* canvas = finger->RootCanvas();
      finger->GetTransform().SetRotation(canvas ? canvas->GetTransform().Rotation() : engine::QuatIdentity());
    }
  }
  if (engine::Graphic* image = FingerImage.Get()) image->SetAlpha(pose.alpha);
  if (engine::Graphic* track = TrackImage.Get()) track->SetAlpha(kTrackAlpha);
}

}  // namespace Vantora
