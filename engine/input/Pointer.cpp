/*
 * Each query looks up the current world and its PointerInput anew and passes on that system's
 * answer, so no state is kept here that could go stale when the current world changes.
 */
#include "engine/input/Pointer.h"

#include "engine/core/World.h"
#include "engine/input/PointerInput.h"

namespace engine {
namespace {
// Null without a world or without the system, so callers test it before use.
const PointerInput* Current() {
  World* world = World::Current();
  return world ? world->GetSystem<PointerInput>() : nullptr;
}
}  // namespace

Vec2 Pointer::Position() {
  const auto* p = Current();
  return p ? p->Position() : Vec2{0, 0};
}
bool Pointer::IsPressed() {
  const auto* p = Current();
  return p && p->IsPressed();
}
bool Pointer::WasPressedThisFrame() {
  const auto* p = Current();
  return p && p->WasPressedThisFrame();
}
bool Pointer::WasReleasedThisFrame() {
  const auto* p = Current();
  return p && p->WasReleasedThisFrame();
}
bool Pointer::BackPressedThisFrame() {
  const auto* p = Current();
  return p && p->BackPressedThisFrame();
}

}  // namespace engine
