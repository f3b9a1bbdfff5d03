#pragma once
// The camera for the share picture when the scene sets none: a copy of the main camera's framing (position,
// turn, projection) that keeps the width the player sees, since the picture is square and the screen usually
// taller than wide. The main camera's backdrop, a child of it, lies in the same view. Its object stays
// inactive; the picture maker switches it on to render.
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class World;
}

namespace Vantora {

class PictureCamera {
 public:
  static constexpr const char* OBJECT_NAME = "PictureCamera";

  // A new inactive camera framed like `main`; null when there is no main camera.
  static engine::Camera* CreateFrom(engine::World& world, const engine::Camera* main);
  // Moves `picture` to `main`'s place and framing again (the main camera may have moved).
  static void CopyFraming(const engine::Camera& main, engine::Camera& picture);
  // The vertical extent of a square view showing what `main` shows across: its half height (orthographic)
  // or vertical field of view in degrees (perspective).
  static float SquareOrthographicSize(float orthographicSize, float aspect);
  static float SquareFieldOfView(float fieldOfView, float aspect);
};

}  // namespace Vantora
