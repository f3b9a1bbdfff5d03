#pragma once
// The flight of a new puzzle's button copy into the screen: from where it stands, pushed back to the
// puzzle's depth, along a curve to the centre while it turns its back to the camera and grows six times.
// Works on any transform, so the widgets only hand over the copy and how to hide its number.
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/tween/TweenSystem.h"

namespace Vantora {

struct FlyingCopyAnimation {
  static constexpr float DURATION = 1.8f;
  static constexpr float DEPTH = -1410.f;
  static constexpr float END_SCALE = 6.f;
  static constexpr float END_YAW = 180.f;
  static constexpr float HIDE_NUMBER_AFTER = 0.3f;
  static constexpr int PATH_SUBDIVISIONS = 10;

  // The waypoints after the start (x, y, DEPTH): (x + x/3, y / 2, DEPTH), then the centre (0, 0, DEPTH).
  static std::vector<engine::Vec3> Waypoints(const engine::Vec2& start);
  // Moves the copy to its depth at once and starts the three tweens (quartic ease-out, together) and the
  // delayed hiding of the number; `hideNumber` is not called when the copy is gone by then.
  static void Start(engine::TweenSystem& tweens, engine::Transform& copy, std::function<void()> hideNumber);
};

}  // namespace Vantora
