/*
 * Drives the button's scale and a ring child from one cosine phase. OnEnable stores the rest
 * scale, finds or builds the ring and sets the first pose; OnUpdate advances the time and poses
 * both. OnDisable and OnDestroy put the rest scale back.
 */
#include "game/ui/gallery/HighlightPulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/ui/gallery/GallerySources.h"

namespace Vantora {

namespace {
constexpr const char* kRingSprite = "tile_rounded";
// How far the ring reaches past the button at rest, and how much further at the top of a breath.
constexpr float kRingOutset = 18.f;
constexpr float kRingGrow = 0.05f;
// The ring never fades out fully, so the highlight reads even between breaths.
constexpr float kRingMinAlpha = 0.7f;
}  // namespace

float HighlightPulse::Phase() const {
  if (PeriodSec <= 0.f) return 0.f;
  // With a period of 1.6 s the phase is 0 at the start, 0.5 at 0.4 s, 1 at 0.8 s and 0 again at
  // 1.6 s.
  return 0.5f - 0.5f * std::cos(2.f * std::numbers::pi_v<float> * time_ / PeriodSec);
}

void HighlightPulse::OnEnable() {
  engine::Transform& t = GetTransform();
  // Read only once, so enabling again cannot take a different scale as the base.
  if (!hasRest_) {
    restScale_ = t.LocalScale();
    hasRest_ = true;
  }
  time_ = 0.f;
  nextPoseAt_ = 0.f;
  // A copy of a highlighted button brings its ring along: take it over rather than add a second one.
  if (!ring_) {
    if (engine::Transform* found = t.Find(RING_NAME)) ring_ = &found->Owner();
  }
  if (!ring_) {
    engine::GameObject* ring = GetGameObject().AddChild(engine::GameObject::CreateDetached(RING_NAME));
    auto* rect = ring->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->Stretch(engine::Vec4(-kRingOutset));
    // Keeps a layout group on the button from giving the ring a place among its contents.
    ring->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    auto* image = ring->AddComponent<engine::UIImage>();
    // The ring reaches past the button and must not catch its taps.
    image->raycastTarget = false;
    if (auto source = GallerySources::FromGame().Sprite)
      if (auto sprite = source(kRingSprite)) {
        image->SetSprite(std::move(sprite));
        image->SetType(engine::ImageType::Sliced);
      }
    ring_ = ring;
  }
  ring_->GetTransform().SetAsFirstSibling();
  ring_->SetActive(true);
  // Poses at once; nextPoseAt_ is 0, so the on-demand check lets this call through.
  OnUpdate();
}

void HighlightPulse::OnUpdate() {
  engine::World* world = GetWorld();
  if (world) time_ += world->GetTime().deltaTime;
  if (world && world->FramesOnDemand()) {
    const double now = world->GetTime().time;
    // A frame drawn for another reason may come too early. After a pose at 1.0 the next is due at
    // about 1.167, so a frame at 1.1 only asks for another 0.067 s later.
    if (time_ < nextPoseAt_) {
      world->RequestFrameAt(now + static_cast<double>(nextPoseAt_ - time_));
      return;
    }
    nextPoseAt_ = time_ + 1.f / kIdlePosesPerSecond;
    world->RequestFrameAt(now + 1.0 / kIdlePosesPerSecond);
  }
  const float phase = Phase();
  const float s = 1.f + Scale * phase;
  GetTransform().SetLocalScale(restScale_ * s);
  if (engine::GameObject* ring = ring_.Get()) {
    if (auto* image = ring->GetComponent<engine::UIImage>()) {
      engine::Color c = RingColor;
      // Alpha runs from 0.7 of the ring colour's own at rest to all of it at the top; phase 0.5
      // gives 0.85.
      c.a = RingColor.a * (kRingMinAlpha + (1.f - kRingMinAlpha) * phase);
      image->SetColor(c);
    }
    const float g = 1.f + kRingGrow * phase;
    ring->GetTransform().SetLocalScale({g, g, 1.f});
  }
}

void HighlightPulse::OnDisable() {
  if (hasRest_) GetTransform().SetLocalScale(restScale_);
  // The ring is only switched off, ready for the next OnEnable.
  if (engine::GameObject* ring = ring_.Get()) ring->SetActive(false);
}

void HighlightPulse::OnDestroy() {
  if (hasRest_) GetTransform().SetLocalScale(restScale_);
  // The ring is an object of its own and would stay behind when only this component is removed.
  if (engine::GameObject* ring = ring_.Get())
    if (engine::World* world = GetWorld(); world && !ring->IsDestroyQueued()) world->Destroy(ring);
  ring_.Reset();
}

}  // namespace Vantora
