/*
 * Both casts normalise the ray, then run the world's enabled colliders through one shared filter;
 * they differ in what they keep, the nearest hit or a sorted list. The unit direction makes
 * distances world lengths, comparable with maxDistance and each other.
 */
#include "engine/input/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Collider.h"

namespace engine {
namespace {

// The world keeps the enabled colliders of active objects; what is left to check is the layer and a pending
// destruction of the object or one above it.
template <class Fn>
void ForEachLiveCollider(World& world, uint32_t layerMask, Fn&& fn) {
  for (Component* c : world.EnabledOf<Collider>()) {
    const GameObject& object = c->GetGameObject();
    // An object on layer 32 has bit 0 and is skipped even with kAllLayers.
    if (!(Physics::LayerBit(object.Layer()) & layerMask)) continue;
    bool queued = false;
    for (const Transform* t = &object.GetTransform(); t && !queued; t = t->Parent())
      queued = t->Owner().IsDestroyQueued();
    if (!queued) fn(static_cast<Collider*>(c));
  }
}

bool NormaliseRay(const Ray& in, Ray& out) {
  const float len = glm::length(in.direction);
  // Written as !(len > 0) so that a NaN length is refused along with zero; dividing by either
  // would spoil every distance.
  if (!(len > 0.f) || !std::isfinite(len)) return false;
  out.origin = in.origin;
  out.direction = in.direction / len;
  return true;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
  Ray r;
  if (!NormaliseRay(ray, r)) return std::nullopt;
  std::optional<RaycastHit> best;
  ForEachLiveCollider(world, layerMask, [&](Collider* c) {
    const auto t = c->IntersectRay(r);
    if (!t || *t > maxDistance) return;
    // With hits at 5, 3 and 3, the 5 is replaced, and the second 3 wins only if its collider comes
    // earlier in the scene.
    if (!best || *t < best->distance || (*t == best->distance && World::PrecedesInScene(*c, *best->collider)))
      best = RaycastHit{c, r.At(*t), *t};
  });
  return best;
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  Ray r;
  if (!NormaliseRay(ray, r)) return hits;
  ForEachLiveCollider(world, layerMask, [&](Collider* c) {
    const auto t = c->IntersectRay(r);
    if (t && *t <= maxDistance) hits.push_back(RaycastHit{c, r.At(*t), *t});
  });
  // Same tie rule as Raycast, so the first element is the hit Raycast would return.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : World::PrecedesInScene(*a.collider, *b.collider);
  });
  return hits;
}

}  // namespace engine
