#pragma once
// The registry of every loaded bundle, whatever its origin (packaged, cache, download), and the loader of the
// bundles packaged with the game. Every content lookup of the game goes through it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/log/Log.h"

namespace engine {
class BundleLoadOperation;
}

namespace Vantora {

class StreamingAssetsHandler : public engine::Component {
 public:
  static constexpr const char* GENERAL_UI_BUNDLE = "general_ui";
  // The colour emoji face, a bundle of its own (11 MB that no text of the first screens needs), and its Font.
  static constexpr const char* EMOJI_FONT_BUNDLE = "font_emoji";
  static constexpr const char* EMOJI_FONT = "font_emoji";
  // How often the packaged files still on their way are looked at.
  static constexpr float ARRIVAL_POLL_SECONDS = 0.1f;

  // Bundle name -> bundle; a name is present at most once and nothing is ever removed while the handler lives.
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> LoadedBundles;

  // Every pack's packaged bundle, read all at once in the background and registered in catalogue order. A pack
  // that is not packaged stays unregistered (the cache pass or the downloader serve it). A packaged file still on
  // its way (a browser's first visit) is not waited for: its bundle is registered when it lands, as is the emoji
  // face's, whose read is never waited for.
  engine::Routine LoadAssets();
  // Whether the packaged file of `bundleName` is still on its way, or landed and being read, to be registered.
  bool IsArriving(const std::string& bundleName) const;
  // Tells whether a packaged file (by path) is still on its way; PackagedArrivals::IsArriving unless a test sets it.
  std::function<bool(const std::string& path)> FileArriving;
  // Reads of packaged bundles started before the load (the start-up's read-ahead): the load and the first
  // lookups take them instead of reading the files again.
  void AdoptReadAhead(std::map<std::string, std::shared_ptr<engine::BundleLoadOperation>> reads);
  // Background load of one packaged bundle into the registry; nothing when the name is registered already.
  engine::Routine LoadBundleFromFileOnDiskAsync(std::string bundleName);

  // The asset `assetName` of type T in bundle `bundleName`; a bundle not yet registered is loaded from the
  // packaged folder at once. Null, with an error in the log, when a name is empty, the bundle cannot be had or
  // it lacks the asset.
  template <class T>
  std::shared_ptr<T> GetPrefabFromBundle(const std::string& bundleName, const std::string& assetName) {
    return std::static_pointer_cast<T>(GetAssetFromBundle(typeid(T), bundleName, assetName));
  }
  std::shared_ptr<engine::Asset> GetAssetFromBundle(std::type_index type, const std::string& bundleName,
                                                    const std::string& assetName);

  // Registers `assetBundle` under `assetName` unless the name is taken (then the first bundle stays).
  void AddBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle);
  bool HasLoadedBundle(const std::string& bundleName) const { return LoadedBundles.count(bundleName) != 0; }
  // Puts `assetBundle` in the place of the bundle registered under `assetName` (or registers it). Objects made
  // from the old one keep what they hold.
  void ReplaceBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle);
  // Lets `assetBundle`, known as `assetName`, find the names it lacks in the registered bundles, as a registered
  // bundle does (checks build a bundle's assets before it is registered).
  void AttachResolver(const std::string& assetName, engine::AssetBundle& assetBundle);

  // Unloads every bundle (objects made from them stay alive) and clears the registry.
  void OnDestroy() override;

  REFLECT(StreamingAssetsHandler)

 private:
  std::shared_ptr<engine::AssetBundle> GetBundle(const std::string& bundleName);
  // The background read of a packaged bundle not registered yet; null when there is none (not packaged, a
  // refused name).
  std::shared_ptr<engine::BundleLoadOperation> StartLoadFromDisk(const std::string& bundleName);
  // A pack's read from the read-ahead, once; null when there is none.
  std::shared_ptr<engine::BundleLoadOperation> TakeReadAhead(const std::string& bundleName);
  static std::string GetBundlePathForLoadFromFile(const std::string& relativePath);
  // Bundle names come from the catalogue and the command line: one file name, or refused with an error.
  static bool IsSafeBundleName(const std::string& bundleName);
  // Names a bundle lacks are looked for in the other registered bundles, then in "general_ui".
  std::shared_ptr<engine::Asset> ResolveElsewhere(const std::string& askingBundle, const std::type_info& type,
                                                  const std::string& name);

  // Registers the bundles of `arriving_` and `landed_` as their files land and their reads end.
  engine::Routine RegisterAsTheyArrive();
  bool IsFileArriving(const std::string& bundleName) const;

  struct Landing {
    std::string name;
    std::shared_ptr<engine::BundleLoadOperation> request;
  };
  // Packaged bundles whose files are on their way, and those whose files landed and are being read.
  std::vector<std::string> arriving_;
  std::vector<Landing> landed_;
  bool arrivalsRunning_ = false;

  std::vector<std::string> registrationOrder_;
  // Reads started ahead of the load or of a bundle's first lookup (the interface bundle's).
  std::map<std::string, std::shared_ptr<engine::BundleLoadOperation>> prefetched_;
};

}  // namespace Vantora
