#include "engine/input/CameraScreenRay.h"

#include "engine/render/Camera.h"

namespace engine {

std::optional<Ray> MainCameraScreenRay(World& world, const Vec2& pixel) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return std::nullopt;
  return camera->ScreenPointToRay(pixel);
}

}  // namespace engine
