#pragma once
// Pointer hits on the colliders of the 3D scene: a ray from the camera through the screen point.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/input/Physics.h"
#include "engine/input/PointerRaycaster.h"

namespace engine {

class PhysicsRaycaster : public PointerRaycaster {
 public:
  // Screen point (pixels, bottom-left) to a world ray; nullopt when there is no camera to ask.
  using ScreenRayFn = std::function<std::optional<Ray>(World&, const Vec2&)>;

  explicit PhysicsRaycaster(ScreenRayFn screenRay, uint32_t layerMask = Physics::kAllLayers,
                            float maxDistance = Physics::kInfinity)
      : screenRay_(std::move(screenRay)), layerMask_(layerMask), maxDistance_(maxDistance) {}

  // Rays from the world's main camera, hitting only the layers that camera draws.
  static std::unique_ptr<PhysicsRaycaster> ForMainCamera(uint32_t layerMask = Physics::kAllLayers);

  // Further limits the layers per cast (the camera's culling mask); all layers when unset.
  void SetDynamicMask(std::function<uint32_t(World&)> mask) { dynamicMask_ = std::move(mask); }

  int Order() const override { return 100; }
  std::optional<PointerTarget> Raycast(World& world, const Vec2& screen) override;

  void SetLayerMask(uint32_t mask) { layerMask_ = mask; }
  uint32_t LayerMask() const { return layerMask_; }

 private:
  ScreenRayFn screenRay_;
  std::function<uint32_t(World&)> dynamicMask_;
  uint32_t layerMask_;
  float maxDistance_;
};

}  // namespace engine
