/*
 * Loads a bundle's bytes, decodes them into a table of entries, and builds each asset from its
 * entry when it is first asked for. Loading from a file or from memory ends in the same decoding
 * step, which logs the reason and gives null on failure. Lookups binary-search the entries, so
 * these must stay sorted by name. While an asset is being built, its references come back through
 * Resolve, which tries this bundle before the fallback.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/BundleLoadOperation.h"
#include "engine/log/Log.h"

namespace engine {

// The entries' spans point into the buffer that `bytes_` takes over, so the two must be kept
// together. The entries are stored in the order they were decoded and are not sorted here.
AssetBundle::AssetBundle(DecodedBundle decoded, std::string origin)
    : origin_(std::move(origin)),
      version_(decoded.version),
      fileSize_(decoded.fileSize),
      bytes_(std::move(decoded.bytes)) {
  entries_.reserve(decoded.entries.size());
  for (BundleEntryView& e : decoded.entries) entries_.push_back({std::move(e.name), std::move(e.type), e.data, {}});
}

namespace {
std::shared_ptr<AssetBundle> Load(std::shared_ptr<BundleBytes> bytes, const std::string& origin) {
  std::string error;
  std::optional<DecodedBundle> decoded = BundleFile::Decode(std::move(bytes), error);
  if (!decoded) {
    Log::Error("Bundle " + origin + " not loaded: " + error);
    return nullptr;
  }
  return std::make_shared<AssetBundle>(std::move(*decoded), origin);
}
}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  std::string error;
  std::shared_ptr<BundleBytes> bytes = BundleFile::ReadAll(path, error);
  if (!bytes) {
    Log::Error("Bundle " + path + " not loaded: " + error);
    return nullptr;
  }
  return Load(std::move(bytes), path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& origin) {
  std::shared_ptr<BundleBytes> copy = BundleBytes::CopyOf(bytes);
  if (!copy) {
    Log::Error("Bundle " + origin + " not loaded: no memory for " + std::to_string(bytes.size()) + " bytes");
    return nullptr;
  }
  return Load(std::move(copy), origin);
}

std::shared_ptr<BundleLoadOperation> AssetBundle::LoadFromFileAsync(const std::string& path) {
  return std::make_shared<BundleLoadOperation>(path);
}

bool AssetBundle::Contains(const std::string& name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, const std::string& n) { return e.name < n; });
  return it != entries_.end() && it->name == name;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  // Equal names are neighbours in the sorted table, so comparing with the last name added is
  // enough to drop duplicates.
  for (const Entry& e : entries_)
    if (names.empty() || names.back() != e.name) names.push_back(e.name);
  return names;
}

std::vector<std::string> AssetBundle::TypesOf(const std::string& name) const {
  std::vector<std::string> types;
  for (const Entry& e : entries_)
    if (e.name == name) types.push_back(e.type);
  return types;
}

// Asking for `Asset` itself leaves `wanted` null, and the first entry of that name matches
// whatever its type. Any other type must be registered and match the entry's tag exactly; a base
// class does not find its derived types.
const AssetBundle::Entry* AssetBundle::Find(std::type_index type, const std::string& name) const {
  const AssetTypeInfo* wanted = type == typeid(Asset) ? nullptr : AssetTypes::Get().ByType(type);
  if (type != typeid(Asset) && !wanted) return nullptr;
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& e, const std::string& n) { return e.name < n; });
  for (; it != entries_.end() && it->name == name; ++it)
    if (!wanted || it->type == wanted->tag) return &*it;
  return nullptr;
}

AssetBundle::Entry* AssetBundle::Find(std::type_index type, const std::string& name) {
  return const_cast<Entry*>(static_cast<const AssetBundle*>(this)->Find(type, name));
}

// An entry held here wins even when it fails to build: the result is then null and the fallback is
// not asked.
std::shared_ptr<Asset> AssetBundle::Resolve(const std::type_info& type, const std::string& name) {
  if (Find(type, name)) return LoadAsset(type, name);
  return fallback_ ? fallback_(type, name) : nullptr;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::type_index type, const std::string& name) {
  if (unloaded_) {
    Log::Error("Bundle " + origin_ + " was unloaded; cannot load asset " + name);
    return nullptr;
  }
  Entry* e = Find(type, name);
  if (!e) return nullptr;
  if (e->built) return e->built;
  if (auto held = e->lent.lock()) return held;
  const AssetTypeInfo* info = AssetTypes::Get().ByTag(e->type);
  if (!info) {
    Log::Error("Asset " + name + " in bundle " + origin_ + " has unknown type \"" + e->type + "\"");
    return nullptr;
  }
  // The insert fails when this entry is already being built further up the call stack. If A refers
  // to B and B back to A, the second request for A stops here instead of recursing without end.
  if (!building_.insert(e).second) {
    Log::Error("Asset " + name + " in bundle " + origin_ + " refers to itself");
    return nullptr;
  }
  AssetDecodeContext ctx;
  ctx.origin = origin_ + "/" + name;
  // The bundle stays alive while it builds; a template's references come back here first.
  ctx.resolve = [this](const std::type_info& t, const std::string& n) { return Resolve(t, n); };
  std::string error;
  std::shared_ptr<Asset> asset = info->decode(name, e->bytes, ctx, error);
  // Removed on success and failure alike, so a later lookup of a failed asset tries again and is
  // not mistaken for a cycle.
  building_.erase(e);
  if (!asset) {
    Log::Error("Asset " + name + " (" + e->type + ") in bundle " + origin_ + " not built: " + error);
    return nullptr;
  }
  asset->name = name;
  // Held by callers: only a weak reference is kept, and the bytes stay so the asset can be rebuilt
  // once the last caller lets go. Otherwise the bundle owns the asset, hands its bytes back and
  // clears the span, which must not be read afterwards.
  if (info->heldByCallers) {
    e->lent = asset;
  } else {
    e->built = asset;
    if (bytes_) bytes_->Release(e->bytes);
    e->bytes = {};
  }
  return asset;
}

void AssetBundle::Unload() {
  unloaded_ = true;
  // Swapping with an empty vector also frees the table's memory, which clear() would keep.
  std::vector<Entry>().swap(entries_);
  bytes_.reset();
}

}  // namespace engine
