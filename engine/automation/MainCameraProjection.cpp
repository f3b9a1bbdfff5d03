/*
 * Asks for the main camera on each call and keeps no pointer to it between calls.
 */
#include "engine/automation/MainCameraProjection.h"

#include "engine/render/Camera.h"

namespace engine {

std::optional<Vec3> MainCameraWorldToScreen(World& world, const Vec3& point) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return std::nullopt;
  return camera->WorldToScreenPoint(point);
}

}  // namespace engine
