/*
 * Builds pointer rays from whichever camera is main at the moment of the call, so a raycaster can
 * be made before there is one.
 */
#include "engine/input/CameraScreenRay.h"

#include "engine/input/PhysicsRaycaster.h"
#include "engine/render/Camera.h"

namespace engine {

std::optional<Ray> MainCameraScreenRay(World& world, const Vec2& pixel) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return std::nullopt;
  return camera->ScreenPointToRay(pixel);
}

std::unique_ptr<PhysicsRaycaster> PhysicsRaycaster::ForMainCamera(uint32_t layerMask) {
  auto r = std::make_unique<PhysicsRaycaster>(&MainCameraScreenRay, layerMask);
  // Asked again on each cast, because the main camera and its culling mask may change after the
  // raycaster is made.
  r->SetDynamicMask([](World& world) {
    const Camera* camera = Camera::Main(world);
    return camera ? camera->cullingMask : Physics::kAllLayers;
  });
  return r;
}

}  // namespace engine
