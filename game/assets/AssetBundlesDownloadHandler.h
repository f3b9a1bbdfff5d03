#pragma once
// Loader of the bundles kept in the download cache or fetched from the content server.
//
// At every start (LoadBundlesFromCache) it restores each pack that is not packaged from the cache, from the disk
// alone; afterwards, while the game runs, it asks the server for each such pack's small text manifest, which
// names the newest version, and a newer version is fetched and takes the cached one's place. On the player's
// request (LoadAssetBundle) it downloads one pack with progress, after fetching the server's platform manifest
// once per run. Every bundle it brings is verified before it is cached or registered: its entries' checksums,
// its content hash against the version the server named, and every puzzle the catalogue lists for the pack
// (template and picture mesh) must build. A bundle that fails is logged and not kept, and the cached version
// stays in use.
//
// Server layout under BundlesPath() = <content server>/AssetBundles/<platform>/:
//   <platform>             the platform manifest bundle (asset "AssetBundleManifest": every bundle's version)
//   <name>                 a bundle
//   <name>.manifest        its text manifest; the sixth line is "Hash: <32 hex digits>"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/BundleWebRequest.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetOperation.h"

namespace Vantora {

class AssetBundlesDownloadHandler : public engine::Component {
 public:
  using AddBundleCallback = std::function<void(const std::string& name, std::shared_ptr<engine::AssetBundle>)>;

  // The server's bundle folder, below the configured content server's address.
  static constexpr const char* ASSET_BUNDLES_FOLDER = "/AssetBundles/";

  // Network limits (designer values). A transfer that moves less than LowSpeedLimitBytes a second for
  // LowSpeedTimeSec fails; the text manifests and the size probe must finish within ManifestTimeoutSec.
  float ConnectTimeoutSec = 10.f;
  float LowSpeedTimeSec = 15.f;
  int LowSpeedLimitBytes = 256;
  float ManifestTimeoutSec = 15.f;

  // Pack UIDs whose bundle was not registered when the first cache pass began; built once and kept.
  std::optional<std::vector<std::string>> BundleNamesToLoad;
  // Progress of LoadAssetBundle, from 0 to 1 (raised only when the size is known).
  engine::Event<float> downloadProgressEvent;

  // <content server>/AssetBundles/
  std::string ASSET_BUNDLES_PATH() const;
  // ASSET_BUNDLES_PATH() + platform + "/"
  std::string BundlesPath() const;

  // For every pack not yet registered: its newest cached copy that reads, through `addABCallback`, or
  // `noCacheCallback` when there is none. Then starts the refresh of those packs from the server (not awaited).
  virtual engine::Routine LoadBundlesFromCache(AddBundleCallback addABCallback, engine::Action noCacheCallback);
  // Downloads one pack's bundle; `onDownloadComplete` is called when it ends, unless it failed on the network
  // (then `onDownloadFailed`, when given), was stopped, or the pack was registered already.
  virtual engine::Routine LoadAssetBundle(std::string bundleName, engine::Action onDownloadComplete,
                                          engine::Action onDownloadFailed = nullptr);
  // Cancels a running LoadAssetBundle: false (doing nothing) when none runs.
  virtual bool StopLoadBundles();

  bool IsLoadingBundles() const { return _isLoadingBundles; }
  // The refresh of the cached packs started by the cache pass is still asking the server.
  bool IsRefreshing() const { return _refresh.IsRunning(); }
  // Bytes of the running download as the size probe found them; 0 when unknown or idle.
  uint32_t DownloadSize() const { return _isLoadingBundles ? _downloadSize : 0; }
  // The server's platform manifest, once LoadManifest succeeded in this world's run.
  std::shared_ptr<engine::BundleManifest> Manifest() const;

  // The version hash on the sixth line of a text manifest; nothing when the text has no such line.
  static std::optional<engine::Hash128> ParseTextManifest(const std::string& text);

  REFLECT(AssetBundlesDownloadHandler, ConnectTimeoutSec, LowSpeedTimeSec, LowSpeedLimitBytes, ManifestTimeoutSec)

 private:
  engine::Routine LoadManifest();
  engine::Routine RestoreFromCache(std::string name, AddBundleCallback addABCallback, engine::Action noCacheCallback);
  engine::Routine RefreshFromServer();
  engine::Routine RefreshOne(std::string name, engine::Hash128 inUse);
  // Builds every puzzle the catalogue lists for pack `name` from a bundle of it: the fault, or nothing.
  engine::BundleWebRequest::ContentCheck PackCheck(const std::string& name) const;
  engine::BundleCache Cache() const;
  engine::HttpRequest Request(engine::HttpRequest::Method method, const std::string& url, bool small) const;
  // The run's manifest slot (in the world's GameRegistry); null without a world.
  std::shared_ptr<engine::BundleManifest>* ManifestSlot() const;

  bool _isLoadingBundles = false;
  uint32_t _downloadSize = 0;
  std::shared_ptr<engine::NetOperation> _currentRequest;
  engine::RoutineHandle _manifestRoutine;
  engine::RoutineHandle _refresh;
  // The packs the last cache pass restored, with the version in use.
  std::vector<std::pair<std::string, engine::Hash128>> _restored;
};

}  // namespace Vantora
