/*
 * Recomputes its camera's orthographic size and position every late update, so a resized or turned
 * screen is picked up without an event. OnStart records the starting position, size and aspect,
 * and later frames build on those rather than on the last result, so errors do not add up. Only
 * offset_ carries over, easing towards the result offset or back to zero.
 */
#include "game/ui/screen_fit/CameraScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/core/Game.h"
#include "game/ui/UIManager.h"

namespace Vantora {

float CameraScreenFit::OrthographicSizeFor(float baseSize, float referenceAspect, float aspect) {
  if (aspect <= 0.f || referenceAspect <= 0.f) return baseSize;
  // The visible width is 2 * size * aspect, so a narrower screen needs a larger size. With
  // reference 0.5625 and aspect 0.45 the factor is 1.25 and a base of 5 becomes 6.25; wider
  // screens keep 5.
  return baseSize * std::max(1.f, referenceAspect / aspect);
}

engine::Vec2 CameraScreenFit::ResultOffsetFor(float orthographicSize, float aspect, float shift, float lift) {
  // With size 5, aspect 2 and shift 0.24 the view moves 4.8 units right; a square screen takes the
  // portrait branch.
  if (aspect > 1.f) return {shift * 2.f * orthographicSize * aspect, 0.f};
  return {0.f, -lift * 2.f * orthographicSize};
}

void CameraScreenFit::OnStart() {
  basePosition_ = GetTransform().Position();
  if (const auto* camera = GetComponent<engine::Camera>()) {
    // Has to be read before OnLateUpdate first overwrites the camera's size.
    if (BaseOrthographicSize <= 0.f) BaseOrthographicSize = camera->orthographicSize;
    baseAspect_ = camera->Aspect();
  }
}

void CameraScreenFit::FitBackdrop(float size, float aspect) {
  const auto* backdrop = GetComponent<CameraGradientBackground>();
  engine::GameObject* plane = backdrop ? backdrop->Plane() : nullptr;
  if (!plane || BaseOrthographicSize <= 0.f || baseAspect_ <= 0.f) return;
  // Built (-w..w) x (-h..h) for the starting framing and widened twice; a little over the view either way.
  const float grow = size / BaseOrthographicSize;
  const engine::Vec3 scale(2.f * std::max(1.f, grow * aspect / baseAspect_), grow * 1.02f, 1.f);
  if (plane->GetTransform().LocalScale() != scale) plane->GetTransform().SetLocalScale(scale);
}

void CameraScreenFit::OnLateUpdate() {
  auto* camera = GetComponent<engine::Camera>();
  engine::World* world = GetWorld();
  if (!camera || !world) return;
  const engine::ScreenInfo screen = engine::Display::ScreenOf(*world);
  if (screen.width <= 0 || screen.height <= 0) return;
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  const float size = OrthographicSizeFor(BaseOrthographicSize, ReferenceAspect, aspect);
  if (camera->orthographic && camera->orthographicSize != size) camera->orthographicSize = size;
  FitBackdrop(size, aspect);
  // The tutorial's solves show no result panel (only its next button): the picture stays in the middle.
  const bool tutorial =
      UIManager::Exist() && UIManager::Instance()->TutorialInProgress && UIManager::Instance()->TutorialInProgress();
  const bool result = Game::Exist() && Game::Instance()->CurrentState == GameState::RESULT && !tutorial;
  const engine::Vec2 target = result ? ResultOffsetFor(size, aspect, ResultShift, ResultLift) : engine::Vec2(0.f);
  const float dt = world->GetTime().deltaTime;
  // Tying the step to dt keeps the speed the same at any frame rate: about 9.5% of the remaining
  // way at 60 frames per second, and never past the target.
  offset_ += (target - offset_) * (1.f - std::exp(-ShiftRate * dt));
  // Easing alone only creeps closer; the snap ends it, so the position write below can stop.
  if (glm::length(target - offset_) < 1e-4f) offset_ = target;
  const engine::Vec3 position = basePosition_ + engine::Vec3(offset_, 0.f);
  if (GetTransform().Position() != position) GetTransform().SetPosition(position);
}

}  // namespace Vantora
