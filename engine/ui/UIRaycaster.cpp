/*
 * Passes the hit found by UISystem::Raycast to the pointer code, and reports no target when the
 * world has no UISystem.
 */
#include "engine/ui/UIRaycaster.h"

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

std::optional<PointerTarget> UIRaycaster::Raycast(World& world, const Vec2& screen) {
  UISystem* ui = world.GetSystem<UISystem>();
  if (!ui) return std::nullopt;
  auto hit = ui->Raycast(world, screen);
  if (!hit) return std::nullopt;
  return PointerTarget{hit->object, hit->worldPoint, 0.f};
}

}  // namespace engine
