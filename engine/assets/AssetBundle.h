#pragma once
// A loaded bundle: named, typed assets, looked up by name and type. The bytes were verified when the bundle
// was read; each asset is built from them on the calling (main) thread at its first lookup and then shared.
// Object templates and scenes are shared while a caller holds them and built again after that.
//
//   auto bundle = AssetBundle::LoadFromFile(path);               // null (logged) when missing or corrupt
//   auto tmpl = bundle->LoadAsset<ObjectTemplate>("fox_Obj");    // null (logged) when absent or broken
//
//   auto op = AssetBundle::LoadFromFileAsync(path);             // reads and verifies on a worker thread
//   co_await WaitAsync{op};  auto bundle = op->Bundle();
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetResolver.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/ContentHash.h"

namespace engine {

class BundleLoadOperation;

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  AssetBundle(DecodedBundle decoded, std::string origin);

  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundle> LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& origin);
  static std::shared_ptr<BundleLoadOperation> LoadFromFileAsync(const std::string& path);

  // The file (or label) it was read from.
  const std::string& Origin() const { return origin_; }
  const Hash128& Version() const { return version_; }
  size_t FileSize() const { return fileSize_; }

  bool Contains(const std::string& name) const;
  template <class T>
  bool Contains(const std::string& name) const {
    return Find(typeid(T), name) != nullptr;
  }
  // Every asset name, sorted; a name held with two types appears once.
  std::vector<std::string> GetAllAssetNames() const;
  // The type tag of every asset under `name`.
  std::vector<std::string> TypesOf(const std::string& name) const;

  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& name) {
    return std::static_pointer_cast<T>(LoadAsset(typeid(T), name));
  }
  // The asset of exactly that type (any type for `Asset`); null, with a log line when it exists but does not
  // build, or the bundle was unloaded.
  std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& name);

  // Names this bundle lacks are asked of `fallback` (other bundles, built-in assets).
  void SetFallbackResolver(AssetResolver fallback) { fallback_ = std::move(fallback); }

  // Frees the bytes and the bundle's hold on built assets; what callers still hold stays valid. Lookups
  // afterwards fail with a log line.
  void Unload();
  bool IsUnloaded() const { return unloaded_; }

 private:
  struct Entry {
    std::string name;
    std::string type;
    std::span<const uint8_t> bytes;  // into bytes_; handed back once built, unless the type is held by callers
    std::shared_ptr<Asset> built;
    std::weak_ptr<Asset> lent;  // types held by callers
  };
  Entry* Find(std::type_index type, const std::string& name);
  const Entry* Find(std::type_index type, const std::string& name) const;
  std::shared_ptr<Asset> Resolve(const std::type_info& type, const std::string& name);

  std::string origin_;
  Hash128 version_;
  size_t fileSize_ = 0;
  std::vector<Entry> entries_;          // sorted by name, then type
  std::shared_ptr<BundleBytes> bytes_;  // the file's bytes, once, for every entry
  std::set<const Entry*> building_;
  AssetResolver fallback_;
  bool unloaded_ = false;
};

}  // namespace engine
