#pragma once
// Loader of bundles kept in the download cache or fetched from the content server. Until the downloader lands
// it knows no cache and no server: the cache pass ends at once and a download request reports that it cannot
// be served. The signatures are the ones the asset manager calls.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vantora {

class AssetBundlesDownloadHandler : public engine::Component {
 public:
  using AddBundleCallback = std::function<void(const std::string& name, std::shared_ptr<engine::AssetBundle>)>;

  // For every pack not yet registered: its cached copy through `addNewBundle`, or `noCacheCallback`.
  virtual engine::Routine LoadBundlesFromCache(AddBundleCallback addNewBundle, engine::Action noCacheCallback);
  // Fetches one pack's bundle from the content server, then calls `onDownloadComplete`.
  virtual engine::Routine LoadAssetBundle(std::string bundle, engine::Action onDownloadComplete);
  // True when a running download was stopped.
  virtual bool StopLoadBundles() { return false; }

  REFLECT(AssetBundlesDownloadHandler)
};

}  // namespace Vantora
