#pragma once
// Base of the shapes the pointer and ray casts hit. A collider takes part while it is enabled and its object is
// active in the hierarchy; its layer is its object's layer.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"

namespace engine {

class Collider : public Component {
 public:
  // World distance along `ray` (unit direction) to where it enters the shape; 0 when the origin is inside;
  // nullopt when it misses or the shape lies behind the origin.
  virtual std::optional<float> IntersectRay(const Ray& ray) const = 0;
  // The shape's centre in world space (where scripted taps aim).
  virtual Vec3 WorldCenter() const = 0;
};

}  // namespace engine
