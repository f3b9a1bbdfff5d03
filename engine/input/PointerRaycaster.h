#pragma once
// Finds what is under a screen point for PointerInput. Several may be installed (the 3D scene through the
// colliders, later the interface's widgets); they are asked in ascending Order() and the first hit wins.
#include <optional>

#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;
class World;

struct PointerTarget {
  GameObject* object = nullptr;
  Vec3 worldPoint{0, 0, 0};
  float distance = 0;
};

class PointerRaycaster {
 public:
  virtual ~PointerRaycaster() = default;
  virtual int Order() const { return 0; }
  // `screen` is in pixels, origin bottom-left.
  virtual std::optional<PointerTarget> Raycast(World& world, const Vec2& screen) = 0;
};

}  // namespace engine
