#include "engine/input/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Collider.h"

namespace engine {
namespace {

// Walks active objects only: a whole inactive subtree is skipped without looking at its components.
template <class Fn>
void ForEachLiveCollider(const GameObject& object, uint32_t layerMask, Fn&& fn) {
  if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) return;
  if (Physics::LayerBit(object.Layer()) & layerMask) {
    for (const auto& c : object.Components()) {
      auto* collider = dynamic_cast<const Collider*>(c.get());
      if (collider && collider->IsEnabled() && !collider->IsDestroyed()) fn(const_cast<Collider*>(collider));
    }
  }
  for (const auto& child : object.GetTransform().ChildrenStorage()) ForEachLiveCollider(*child, layerMask, fn);
}

bool NormaliseRay(const Ray& in, Ray& out) {
  const float len = glm::length(in.direction);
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
  for (const auto& root : world.Roots()) {
    ForEachLiveCollider(*root, layerMask, [&](Collider* c) {
      const auto t = c->IntersectRay(r);
      if (!t || *t > maxDistance) return;
      if (!best || *t < best->distance) best = RaycastHit{c, r.At(*t), *t};
    });
  }
  return best;
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  Ray r;
  if (!NormaliseRay(ray, r)) return hits;
  for (const auto& root : world.Roots()) {
    ForEachLiveCollider(*root, layerMask, [&](Collider* c) {
      const auto t = c->IntersectRay(r);
      if (t && *t <= maxDistance) hits.push_back(RaycastHit{c, r.At(*t), *t});
    });
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine
