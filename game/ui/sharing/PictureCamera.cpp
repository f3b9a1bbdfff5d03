/*
 * Builds a camera for a square picture as wide as the main camera's view, and copies the framing
 * again on request. The vertical extent is scaled by the aspect, capped at 1.
 */
#include "game/ui/sharing/PictureCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Vantora {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

// Size 5 at aspect 0.5625 becomes 2.8125, while aspect 2 keeps 5.
float PictureCamera::SquareOrthographicSize(float orthographicSize, float aspect) {
  // A landscape screen is limited by its height, which the square keeps.
  return orthographicSize * std::clamp(aspect, 0.f, 1.f);
}

float PictureCamera::SquareFieldOfView(float fieldOfView, float aspect) {
  // The extent grows with the tangent of the half angle, not the angle, so the tangent is scaled:
  // 60 degrees at aspect 0.5 gives about 32.2, not 30.
  const float halfTan = std::tan(fieldOfView * 0.5f * kDegToRad) * std::clamp(aspect, 0.f, 1.f);
  return 2.f * std::atan(halfTan) / kDegToRad;
}

void PictureCamera::CopyFraming(const engine::Camera& main, engine::Camera& picture) {
  picture.GetTransform().SetPosition(main.GetTransform().Position());
  picture.GetTransform().SetRotation(main.GetTransform().Rotation());
  const float aspect = main.Aspect();
  picture.orthographic = main.orthographic;
  picture.orthographicSize = SquareOrthographicSize(main.orthographicSize, aspect);
  picture.fieldOfView = SquareFieldOfView(main.fieldOfView, aspect);
  picture.nearClipPlane = main.nearClipPlane;
  picture.farClipPlane = main.farClipPlane;
  // Set rather than copied, so the picture clears to the main camera's background colour whatever
  // that camera's own clear mode.
  picture.clearFlags = engine::CameraClearFlags::SolidColor;
  picture.backgroundColor = main.backgroundColor;
  picture.cullingMask = main.cullingMask;
}

engine::Camera* PictureCamera::CreateFrom(engine::World& world, const engine::Camera* main) {
  if (!main) return nullptr;
  engine::GameObject* object = world.CreateObject(OBJECT_NAME);
  // Never drawn to the screen; the main camera's backdrop, a child of it, sits in the same view.
  object->SetActive(false);
  auto* camera = object->AddComponent<engine::Camera>();
  CopyFraming(*main, *camera);
  return camera;
}

}  // namespace Vantora
