#include "game/locale/lumakit/TextResources.h"

#include <memory>

#include "engine/storage/PackagedResources.h"

namespace Lumakit {

TextResourceLoader DefaultTextResources() {
  auto resources = std::make_shared<engine::PackagedResources>(engine::PackagedResources::DefaultRoot());
  return [resources](std::string_view name) { return resources->LoadText(name); };
}

}  // namespace Lumakit
