/*
 * Turns a screen point into a world ray and the nearest collider hit into a PointerTarget naming
 * the collider's owner.
 */
#include "engine/input/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider.h"

namespace engine {

std::optional<PointerTarget> PhysicsRaycaster::Raycast(World& world, const Vec2& screen) {
  if (!screenRay_) return std::nullopt;
  const auto ray = screenRay_(world, screen);
  if (!ray) return std::nullopt;
  // A layer must be in both masks: 0b0110 with 0b0011 leaves 0b0010, so only layer 1 can be hit.
  const uint32_t mask = layerMask_ & (dynamicMask_ ? dynamicMask_(world) : Physics::kAllLayers);
  const auto hit = Physics::Raycast(world, *ray, maxDistance_, mask);
  if (!hit) return std::nullopt;
  return PointerTarget{hit->collider->Owner(), hit->point, hit->distance};
}

}  // namespace engine
