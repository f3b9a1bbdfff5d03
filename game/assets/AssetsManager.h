#pragma once
// The single entry point through which the game obtains content by name. Owns the bundle registry
// (StreamingAssetsHandler) and the cache and server loader (AssetBundlesDownloadHandler), both created on its own
// object at start-up. Survives scene loads.
//
// Naming: a pack's bundle is named by its pack UID; in it a puzzle's template is "<puzzleUID>_Obj" and its
// preview mesh "<puzzleUID>"; "general_ui" holds the panel templates by panel name and the sprites.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "game/assets/AssetBundlesDownloadHandler.h"
#include "game/assets/StreamingAssetsHandler.h"
#include "game/content/AManager.h"

namespace Vantora {

class Game;

class AssetsManager : public AManager<AssetsManager> {
 public:
  engine::Ref<Vantora::StreamingAssetsHandler> StreamingAssetsHandler;
  engine::Ref<Vantora::AssetBundlesDownloadHandler> ABDownloadHandler;

  Vantora::AssetBundlesDownloadHandler* AssetBundlesDownloadHandler() const { return ABDownloadHandler.Get(); }

  // Creates the two handlers, loads the packaged bundles (all at once), then runs the cache pass. The game's
  // start-up waits for it after the configuration manager's own initialisation.
  engine::Routine InitializeCoroutine();
  engine::Routine LoadPreloadedBundlesAsync();

  template <class T>
  std::shared_ptr<T> GetPrefabFromAssetBundle(const std::string& bundleName, const std::string& assetName) {
    if (!StreamingAssetsHandler) CreateHandlers();
    return StreamingAssetsHandler->GetPrefabFromBundle<T>(bundleName, assetName);
  }
  // `bundleName` carries the puzzle UID, `pack` the pack UID; the caller instantiates the template.
  std::shared_ptr<engine::ObjectTemplate> GetPuzzleFromBundle(const std::string& bundleName, const std::string& pack);
  std::shared_ptr<engine::Mesh> GetPuzzleMeshFromBundle(const std::string& puzzleUID, const std::string& packUID);
  std::shared_ptr<engine::ObjectTemplate> GetGeneralUIPrefab(const std::string& bundleName);
  std::shared_ptr<engine::Texture2D> GetSpriteByName(const std::string& spriteName);

  bool HasAssetBundleDownloaded(const std::string& bundleName) const;
  // A packaged bundle whose file is still on its way (a browser's first visit): registered when it lands.
  bool IsBundleArriving(const std::string& bundleName) const;
  // The first screen is up (the first puzzle or the gallery): the packaged files left for later may come now.
  static void FetchPackagedLater();
  // How the cache pass and the downloader register what they bring.
  void AddNewBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle);
  // A newer version of a registered pack, which puzzles opened from now on use.
  void ReplaceBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle);
  // Starts fetching one pack's bundle as a routine of this object and returns at once.
  // `onDownloadFailed` (optional) when the download fails on the network.
  void LoadNewBundle(const std::string& bundle, engine::Action onDownloadComplete,
                     engine::Action onDownloadFailed = nullptr);
  // Stops a running LoadNewBundle download; leaves every routine alone when none ran.
  void StopLoadBundles();

  // Puts the manager into the start-up scene (an object named "AssetsManager") and hands Game the calls it makes:
  // the start-up load and the puzzle templates. The packaged bundles of the game's catalogue and the interface
  // bundle start being read at once, while the first frames are made; the start-up load registers them.
  static AssetsManager& AddToStartupScene(engine::World& world, Game& game);
  // Starts the background reads of these packaged bundles (names that are not one file name are left to the
  // load's own checks), for the start-up load to take. Returns at once: the reads are started by a worker.
  void ReadAhead(const std::vector<std::string>& bundleNames);

  // The player's imported pictures again, after an import or a delete: the bundle "my_pictures" rebuilt and
  // replaced, the pack's puzzle list made anew (the pack is there even when empty: its section holds the "+").
  void RefreshMyPictures();

  // "Android" on Android, "iOS" on every other platform (content-server folder names).
  static std::string GetPlatform();
  void NoCacheCallback() {}

  REFLECT(AssetsManager)

 protected:
  bool DontDOnLoad() const override { return true; }

 private:
  void CreateHandlers();
  std::map<std::string, std::shared_ptr<engine::BundleLoadOperation>> readAhead_;
  // Fills readAhead_: a thread per read cost the start-up scene's build 8 ms to start. Joined before the map is
  // read; last, so it is joined before the map goes.
  engine::BackgroundJob readAheadStart_;
  // The cache pass: packs whose bundle is not packaged may have a cached or newer copy.
  engine::Routine LoadBundlesFromCache();
  // The player's imported pictures: their bundle made from the data folder and their pack after the catalogue's.
  void AddMyPictures();
};

}  // namespace Vantora
