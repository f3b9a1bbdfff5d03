/*
 * Adds three pool components to the shared component registry, keeping entries that are already
 * there, so a repeated call changes nothing.
 */
#include "game/core/CoreComponents.h"

#include "engine/core/ComponentType.h"
#include "game/core/lumakit/DisableAfterPlay.h"
#include "game/core/lumakit/PoolObject.h"
#include "game/core/lumakit/TheObjectPool.h"

namespace Vantora {

void RegisterCoreComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.RegisterIfAbsent<Lumakit::TheObjectPool>();
  registry.RegisterIfAbsent<Lumakit::PoolObject>();
  registry.RegisterIfAbsent<Lumakit::DisableAfterPlay>();
}

}  // namespace Vantora
