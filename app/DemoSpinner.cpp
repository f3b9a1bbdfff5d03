/*
 * Rotates its object in world space, by a speed scaled with deltaTime on update and by pointer
 * movement in pixels on drag.
 */
#include "app/DemoSpinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vantora_app {

void DemoSpinner::OnUpdate() {
  GetTransform().RotateWorld({0, 0, idleDegreesPerSecond * GetWorld()->GetTime().deltaTime});
}

void DemoSpinner::OnDrag(engine::PointerEventData& event) {
  GetTransform().RotateWorld({-event.delta.y * degreesPerPixel, event.delta.x * degreesPerPixel, 0});
}

}  // namespace vantora_app
