#pragma once
// The folder the game's packaged bundles are read from: "PackagedAssets" next to the executable, unless the app
// configured another one (its --assets-dir option). Bundle files sit in it under their bundle names, without
// extension.
#include <filesystem>
#include <string>

namespace Vantora {

class PackagedAssetsFolder {
 public:
  static constexpr const char* DEFAULT_FOLDER_NAME = "PackagedAssets";

  static std::filesystem::path Get();
  // An empty path goes back to the default.
  static void Set(std::filesystem::path folder);
  // The path of the packaged bundle `bundleName`.
  static std::string PathOf(const std::string& bundleName);

 private:
  // Process-wide: the app's install layout, chosen once before any world exists.
  static std::filesystem::path& Configured();
};

}  // namespace Vantora
