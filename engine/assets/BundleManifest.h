#pragma once
// The list of bundles a content server offers, with each bundle's version hash. Shipped as the single asset
// of the platform manifest bundle (named after the platform), under kAssetName.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ContentHash.h"
#include "engine/core/Asset.h"

namespace engine {

class BundleManifest : public Asset {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";

  void SetBundleHash(const std::string& bundle, const Hash128& hash) { bundles_[bundle] = hash; }
  // Sorted by name.
  std::vector<std::string> GetAllAssetBundles() const;
  std::optional<Hash128> GetAssetBundleHash(const std::string& bundle) const;

  // {"format": "vantora-bundle-manifest", "version": 1, "bundles": [{"name": "...", "hash": "<32 hex>"}, ...]}
  std::string ToJsonText() const;
  // Null with `error` set on a malformed document.
  static std::shared_ptr<BundleManifest> FromJsonText(const std::string& text, std::string& error);

 private:
  std::map<std::string, Hash128> bundles_;
};

}  // namespace engine
