/*
 * Turns its object by Angle per second, whatever the frame rate.
 */
#include "game/ui/motion/Rotate.h"

#include "engine/core/World.h"

namespace Vantora {

void Rotate::OnUpdate() { GetTransform().RotateLocal(Angle * GetWorld()->GetTime().deltaTime); }

}  // namespace Vantora
