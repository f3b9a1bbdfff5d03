#include "game/assets/StreamingAssetsHandler.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/BundleLoadOperation.h"
#include "engine/core/JsonText.h"
#include "engine/core/SafeNames.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/content/ConfigManager.h"
#include "game/platform/PackagedArrivals.h"

namespace Vantora {

namespace {
// Done once every read is: the start-up waits for all of them in one wait.
class AllRead : public engine::AsyncOperation {
 public:
  explicit AllRead(std::vector<std::shared_ptr<engine::BundleLoadOperation>> reads) : reads_(std::move(reads)) {}
  bool IsDone() const override {
    return std::all_of(reads_.begin(), reads_.end(), [](const auto& r) { return r->IsDone(); });
  }
  float Progress() const override {
    if (reads_.empty()) return 1.f;
    float sum = 0;
    for (const auto& r : reads_) sum += r->Progress();
    return sum / static_cast<float>(reads_.size());
  }

 private:
  std::vector<std::shared_ptr<engine::BundleLoadOperation>> reads_;
};
}  // namespace

engine::Routine StreamingAssetsHandler::LoadAssets() {
  if (!ConfigManager::Exist()) {
    engine::Log::Error("ERROR loading resource Settings!");
    co_return;
  }
  // Every packaged bundle is read and checked at once, each on a worker of its own, and registered in catalogue
  // order: one after the other, a bundle cost at least a frame of its own.
  struct Load {
    std::string name;
    std::shared_ptr<engine::BundleLoadOperation> request;
  };
  std::vector<Load> loads;  // names copied: the dictionary may go while this routine waits
  for (const auto& entry : ConfigManager::Instance()->GetPPackInfoDict()) {
    if (auto request = TakeReadAhead(entry.first)) {
      loads.push_back({entry.first, std::move(request)});
    } else if ((request = StartLoadFromDisk(entry.first))) {
      loads.push_back({entry.first, std::move(request)});
    } else if (IsFileArriving(entry.first)) {
      arriving_.push_back(entry.first);
    }
  }
  // No text of the first screens needs the emoji face: its bundle is registered whenever it is there.
  if (!HasLoadedBundle(EMOJI_FONT_BUNDLE)) {
    if (auto request = TakeReadAhead(EMOJI_FONT_BUNDLE)) {
      landed_.push_back({EMOJI_FONT_BUNDLE, std::move(request)});
    } else if ((request = StartLoadFromDisk(EMOJI_FONT_BUNDLE))) {
      landed_.push_back({EMOJI_FONT_BUNDLE, std::move(request)});
    } else if (IsFileArriving(EMOJI_FONT_BUNDLE)) {
      arriving_.push_back(EMOJI_FONT_BUNDLE);
    }
  }
  // Only the interface bundle's read waits for its lookup; any other was of a pack the catalogue left out.
  std::erase_if(prefetched_, [](const auto& read) { return read.first != GENERAL_UI_BUNDLE; });
  // The interface bundle is read alongside, but registered only at its first lookup, as before.
  if (!prefetched_.count(GENERAL_UI_BUNDLE)) {
    if (auto request = StartLoadFromDisk(GENERAL_UI_BUNDLE)) prefetched_.emplace(GENERAL_UI_BUNDLE, std::move(request));
  }
  {
    std::vector<std::shared_ptr<engine::BundleLoadOperation>> reads;
    for (const Load& load : loads) reads.push_back(load.request);
    const std::shared_ptr<engine::AsyncOperation> all = std::make_shared<AllRead>(std::move(reads));
    engine::WaitAsync loaded{all};
    co_await loaded;
  }
  for (const Load& load : loads) {
    // Registered meanwhile (a lookup that could not wait loads the file itself): the first one stays.
    if (HasLoadedBundle(load.name)) continue;
    if (std::shared_ptr<engine::AssetBundle> bundle = load.request->Bundle()) AddBundle(load.name, std::move(bundle));
  }
  if ((!arriving_.empty() || !landed_.empty()) && !arrivalsRunning_) {
    arrivalsRunning_ = true;
    StartRoutine(RegisterAsTheyArrive());
  }
}

bool StreamingAssetsHandler::IsArriving(const std::string& bundleName) const {
  return std::find(arriving_.begin(), arriving_.end(), bundleName) != arriving_.end() ||
         std::any_of(landed_.begin(), landed_.end(), [&](const Landing& l) { return l.name == bundleName; });
}

bool StreamingAssetsHandler::IsFileArriving(const std::string& bundleName) const {
  if (!engine::IsSinglePathComponent(bundleName)) return false;
  const std::string path = GetBundlePathForLoadFromFile(bundleName);
  return FileArriving ? FileArriving(path) : PackagedArrivals::IsArriving(path);
}

engine::Routine StreamingAssetsHandler::RegisterAsTheyArrive() {
  while (!arriving_.empty() || !landed_.empty()) {
    for (size_t i = 0; i < arriving_.size();) {
      const std::string name = arriving_[i];
      if (IsFileArriving(name)) {
        ++i;
        continue;
      }
      arriving_.erase(arriving_.begin() + static_cast<std::ptrdiff_t>(i));
      if (auto request = StartLoadFromDisk(name)) {
        landed_.push_back({name, std::move(request)});
      } else if (!HasLoadedBundle(name)) {
        // As a pack that is not packaged: the download cache or the content server may still serve it.
        engine::Log::Warning("Packaged bundle " + name + " did not arrive; it stays unregistered");
      }
    }
    // The first read still going is waited for as every background load is (so a fixed-step run sees the same
    // frames); the ones that ended meanwhile are registered in the order they were started.
    if (!landed_.empty()) {
      const std::shared_ptr<engine::BundleLoadOperation> first = landed_.front().request;
      engine::WaitAsync read{first};
      co_await read;
      for (size_t i = 0; i < landed_.size();) {
        if (!landed_[i].request->IsDone()) {
          ++i;
          continue;
        }
        const Landing landing = landed_[i];
        landed_.erase(landed_.begin() + static_cast<std::ptrdiff_t>(i));
        if (HasLoadedBundle(landing.name)) continue;
        if (std::shared_ptr<engine::AssetBundle> bundle = landing.request->Bundle()) {
          AddBundle(landing.name, std::move(bundle));
          engine::Log::Info("Packaged bundle registered as it came: " + landing.name);
        }
      }
      continue;
    }
    co_await engine::WaitSeconds{ARRIVAL_POLL_SECONDS};
  }
  arrivalsRunning_ = false;
}

void StreamingAssetsHandler::AdoptReadAhead(std::map<std::string, std::shared_ptr<engine::BundleLoadOperation>> reads) {
  for (auto& [name, read] : reads)
    if (read && !HasLoadedBundle(name)) prefetched_.emplace(name, std::move(read));
}

std::shared_ptr<engine::BundleLoadOperation> StreamingAssetsHandler::TakeReadAhead(const std::string& bundleName) {
  if (HasLoadedBundle(bundleName)) return nullptr;
  auto it = prefetched_.find(bundleName);
  if (it == prefetched_.end() || bundleName == GENERAL_UI_BUNDLE) return nullptr;
  std::shared_ptr<engine::BundleLoadOperation> read = std::move(it->second);
  prefetched_.erase(it);
  return read;
}

std::shared_ptr<engine::BundleLoadOperation> StreamingAssetsHandler::StartLoadFromDisk(const std::string& bundleName) {
  if (HasLoadedBundle(bundleName)) return nullptr;
  if (!IsSafeBundleName(bundleName)) return nullptr;
  // A pack that is not packaged with the game is normal: the cache or the content server serves it later.
  std::error_code ec;
  if (!std::filesystem::exists(GetBundlePathForLoadFromFile(bundleName), ec)) return nullptr;
  std::shared_ptr<engine::BundleLoadOperation> request =
      engine::AssetBundle::LoadFromFileAsync(GetBundlePathForLoadFromFile(bundleName));
  if (!request) engine::Log::Error("Unable to async load (from a file on disk) bundle with name: " + bundleName);
  return request;
}

engine::Routine StreamingAssetsHandler::LoadBundleFromFileOnDiskAsync(std::string bundleName) {
  std::shared_ptr<engine::BundleLoadOperation> request = StartLoadFromDisk(bundleName);
  if (!request) co_return;
  {
    engine::WaitAsync loaded{request};
    co_await loaded;
  }
  if (HasLoadedBundle(bundleName)) co_return;
  if (std::shared_ptr<engine::AssetBundle> bundle = request->Bundle()) AddBundle(bundleName, std::move(bundle));
}

std::shared_ptr<engine::Asset> StreamingAssetsHandler::GetAssetFromBundle(std::type_index type,
                                                                          const std::string& bundleName,
                                                                          const std::string& assetName) {
  if (bundleName.empty() || assetName.empty()) {
    engine::Log::Error("bundleName or assetName is null");
    return nullptr;
  }
  std::shared_ptr<engine::AssetBundle> bundle = GetBundle(bundleName);
  if (!bundle) {
    engine::Log::Error("Unable to get asset = " + assetName + " from bundle = " + bundleName +
                       ", because the bundle is NULL");
    return nullptr;
  }
  std::shared_ptr<engine::Asset> asset = bundle->LoadAsset(type, assetName);
  if (!asset) {
    engine::Log::Error("Asset with name = " + assetName + " in bundle = " + bundleName + " is NULL!");
    return nullptr;
  }
  return asset;
}

void StreamingAssetsHandler::AddBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle) {
  if (!assetBundle) return;
  if (HasLoadedBundle(assetName)) {
    engine::Log::Error("Asset with the name " + assetName + " has already been loaded");
    return;
  }
  AttachResolver(assetName, *assetBundle);
  LoadedBundles.emplace(assetName, std::move(assetBundle));
  registrationOrder_.push_back(assetName);
}

void StreamingAssetsHandler::ReplaceBundle(const std::string& assetName,
                                           std::shared_ptr<engine::AssetBundle> assetBundle) {
  if (!assetBundle) return;
  if (!HasLoadedBundle(assetName)) {
    AddBundle(assetName, std::move(assetBundle));
    return;
  }
  AttachResolver(assetName, *assetBundle);
  LoadedBundles[assetName] = std::move(assetBundle);
}

void StreamingAssetsHandler::AttachResolver(const std::string& assetName, engine::AssetBundle& assetBundle) {
  const engine::Ref<StreamingAssetsHandler> self(this);
  assetBundle.SetFallbackResolver([self, assetName](const std::type_info& type, const std::string& name) {
    StreamingAssetsHandler* handler = self.Get();
    return handler ? handler->ResolveElsewhere(assetName, type, name) : nullptr;
  });
}

void StreamingAssetsHandler::OnDestroy() {
  for (auto& [name, bundle] : LoadedBundles) {
    bundle->SetFallbackResolver({});
    bundle->Unload();
  }
  LoadedBundles.clear();
  registrationOrder_.clear();
  prefetched_.clear();
  arriving_.clear();
  landed_.clear();
}

std::shared_ptr<engine::AssetBundle> StreamingAssetsHandler::GetBundle(const std::string& bundleName) {
  if (auto it = LoadedBundles.find(bundleName); it != LoadedBundles.end()) return it->second;
  if (!IsSafeBundleName(bundleName)) return nullptr;
  if (auto it = prefetched_.find(bundleName); it != prefetched_.end()) {
    const std::shared_ptr<engine::BundleLoadOperation> request = std::move(it->second);
    prefetched_.erase(it);
    request->Wait();
    std::shared_ptr<engine::AssetBundle> bundle = request->Bundle();
    if (!bundle) {
      engine::Log::Error("Unable to load bundle with name: " + bundleName);  // the read said why
      return nullptr;
    }
    AddBundle(bundleName, bundle);
    return bundle;
  }
  std::shared_ptr<engine::AssetBundle> bundle =
      engine::AssetBundle::LoadFromFile(GetBundlePathForLoadFromFile(bundleName));
  if (!bundle) {
    engine::Log::Error("Unable to load bundle with name: " + bundleName);
    return nullptr;
  }
  AddBundle(bundleName, bundle);
  return bundle;
}

bool StreamingAssetsHandler::IsSafeBundleName(const std::string& bundleName) {
  if (engine::IsSinglePathComponent(bundleName)) return true;
  engine::Log::Error("Bundle name \"" + engine::EscapeForLog(bundleName) +
                     "\" is not a single file name; not loading it");
  return false;
}

std::string StreamingAssetsHandler::GetBundlePathForLoadFromFile(const std::string& relativePath) {
  return PackagedAssetsFolder::PathOf(relativePath);
}

// Example: with A and B registered and "general_ui" not, a name that A lacks is tried in B, then
// "general_ui" is loaded from the packaged folder and asked last. Once "general_ui" is registered,
// the loop covers it like any other bundle.
std::shared_ptr<engine::Asset> StreamingAssetsHandler::ResolveElsewhere(const std::string& askingBundle,
                                                                        const std::type_info& type,
                                                                        const std::string& name) {
  // By index and by copy: building an asset here may register "general_ui" and grow the list.
  for (size_t i = 0; i < registrationOrder_.size(); ++i) {
    const std::string other = registrationOrder_[i];
    if (other == askingBundle) continue;
    const std::shared_ptr<engine::AssetBundle> bundle = LoadedBundles.at(other);
    if (auto asset = bundle->LoadAsset(type, name)) return asset;
  }
  // Pack templates may use the interface bundle's shared assets before anything else asked for that bundle.
  if (askingBundle != GENERAL_UI_BUNDLE && !HasLoadedBundle(GENERAL_UI_BUNDLE)) {
    if (auto ui = GetBundle(GENERAL_UI_BUNDLE)) return ui->LoadAsset(type, name);
  }
  return nullptr;
}

}  // namespace Vantora
