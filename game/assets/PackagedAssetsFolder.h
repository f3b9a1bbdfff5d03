#pragma once
// The folder the game's packaged bundles are read from: "PackagedAssets" next to the executable, unless the run
// configured another one for its world (tests and benchmarks point it at their own folder). Bundle files sit in
// it under their bundle names, without extension.
#include <filesystem>
#include <string>

#include "engine/core/World.h"

namespace Vantora {

class PackagedAssetsFolder {
 public:
  static constexpr const char* DEFAULT_FOLDER_NAME = "PackagedAssets";

  // The folder configured for engine::World::Current(), else the default.
  static std::filesystem::path Get();
  // The folder of `world`'s run (kept in its GameRegistry); an empty path goes back to the default.
  static void Set(engine::World& world, std::filesystem::path folder);
  // The path of the packaged bundle `bundleName`.
  static std::string PathOf(const std::string& bundleName);
};

}  // namespace Vantora
