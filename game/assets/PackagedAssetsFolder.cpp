#include "game/assets/PackagedAssetsFolder.h"

#include "engine/storage/PackagedResources.h"
#include "game/platform/GameRegistry.h"

namespace Vantora {

namespace {

struct ConfiguredFolder {
  std::filesystem::path folder;
};

}  // namespace

std::filesystem::path PackagedAssetsFolder::Get() {
  if (GameRegistry* registry = GameRegistry::Current()) {
    const std::filesystem::path& configured = registry->Slot<ConfiguredFolder>().folder;
    if (!configured.empty()) return configured;
  }
  // The packaged resources folder sits next to the executable too; its parent is the install folder.
  return engine::PackagedResources::DefaultRoot().parent_path() / DEFAULT_FOLDER_NAME;
}

void PackagedAssetsFolder::Set(engine::World& world, std::filesystem::path folder) {
  GameRegistry::Of(world).Slot<ConfiguredFolder>().folder = std::move(folder);
}

std::string PackagedAssetsFolder::PathOf(const std::string& bundleName) { return (Get() / bundleName).string(); }

}  // namespace Vantora
