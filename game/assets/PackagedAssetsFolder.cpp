#include "game/assets/PackagedAssetsFolder.h"

#include "engine/storage/PackagedResources.h"

namespace Vantora {

std::filesystem::path PackagedAssetsFolder::Get() {
  if (!Configured().empty()) return Configured();
  // The packaged resources folder sits next to the executable too; its parent is the install folder.
  return engine::PackagedResources::DefaultRoot().parent_path() / DEFAULT_FOLDER_NAME;
}

void PackagedAssetsFolder::Set(std::filesystem::path folder) { Configured() = std::move(folder); }

std::string PackagedAssetsFolder::PathOf(const std::string& bundleName) { return (Get() / bundleName).string(); }

std::filesystem::path& PackagedAssetsFolder::Configured() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace Vantora
