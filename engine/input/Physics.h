#pragma once
// Ray casts against the colliders of a world.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Ray.h"

namespace engine {

class Collider;
class World;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  float distance = 0;
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Bit of a layer in a mask; layers outside 0..31 are in no mask.
  static constexpr uint32_t LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

  // Nearest hit within `maxDistance` among enabled colliders on active objects whose layer is in `layerMask`.
  // Equal distances go to the collider met first in scene order. The ray's direction need not be unit length.
  static std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance = kInfinity,
                                           uint32_t layerMask = kAllLayers);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(World& world, const Ray& ray, float maxDistance = kInfinity,
                                            uint32_t layerMask = kAllLayers);
};

}  // namespace engine
