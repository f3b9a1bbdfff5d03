/*
 * Keeps a map from bundle name to version hash and converts it to and from JSON text. Parsing is
 * all or nothing: one bad entry discards the manifest built so far.
 */
#include "engine/assets/BundleManifest.h"

#include "engine/core/JsonText.h"
#include "engine/core/Reflect.h"

namespace engine {

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& [name, hash] : bundles_) names.push_back(name);
  return names;
}

std::optional<Hash128> BundleManifest::GetAssetBundleHash(const std::string& bundle) const {
  auto it = bundles_.find(bundle);
  if (it == bundles_.end()) return std::nullopt;
  return it->second;
}

std::string BundleManifest::ToJsonText() const {
  Json doc = {{"format", "vantora-bundle-manifest"}, {"version", 1}, {"bundles", Json::array()}};
  for (const auto& [name, hash] : bundles_) doc["bundles"].push_back({{"name", name}, {"hash", hash.ToHex()}});
  return doc.dump(1);
}

std::shared_ptr<BundleManifest> BundleManifest::FromJsonText(const std::string& text, std::string& error) {
  const auto parsed = ParseJsonText(text, error);
  if (!parsed) {
    error = "not a bundle manifest: " + error;
    return nullptr;
  }
  const Json& doc = *parsed;
  const auto format = doc.is_object() ? doc.find("format") : doc.end();
  // is_object() is tested first, so the comparison with the format string is reached only when the
  // key was found.
  if (!doc.is_object() || format == doc.end() || *format != "vantora-bundle-manifest") {
    error = "not a bundle manifest";
    return nullptr;
  }
  auto list = doc.find("bundles");
  if (list == doc.end() || !list->is_array()) {
    error = "bundle manifest without a \"bundles\" list";
    return nullptr;
  }
  auto manifest = std::make_shared<BundleManifest>();
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    std::optional<Hash128> hash;
    // The Json() default makes a missing key read as null, which is_string() refuses, so e["hash"]
    // is only reached for a key that exists.
    if (e.is_object() && e.value("name", Json()).is_string() && e.value("hash", Json()).is_string())
      hash = Hash128::FromHex(e["hash"].get<std::string>());
    // Still empty for a misshapen entry and for digits FromHex() refuses, so one message covers
    // both.
    if (!hash) {
      error = "bundles[" + std::to_string(i) + "]: expected a name and a 32-digit hash";
      return nullptr;
    }
    // SetBundleHash() assigns, so a name listed twice keeps its last hash.
    manifest->SetBundleHash(e["name"].get<std::string>(), *hash);
  }
  return manifest;
}

}  // namespace engine
