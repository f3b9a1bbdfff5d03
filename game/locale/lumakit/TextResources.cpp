#include "game/locale/lumakit/TextResources.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/storage/PackagedResources.h"
#include "game/platform/GameContext.h"

namespace Lumakit {

TextResourceLoader DefaultTextResources(engine::World* world) {
  if (world) {
    // The context lives as long as the world, and the localisers that ask live in it.
    const engine::PackagedResources* resources = &Vantora::GameContext::Of(*world).Resources();
    return [resources](std::string_view name) { return resources->LoadText(name); };
  }
  auto resources = std::make_shared<engine::PackagedResources>(engine::PackagedResources::DefaultRoot());
  return [resources](std::string_view name) { return resources->LoadText(name); };
}

}  // namespace Lumakit
