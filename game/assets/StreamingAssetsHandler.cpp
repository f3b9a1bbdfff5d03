#include "game/assets/StreamingAssetsHandler.h"

#include <filesystem>

#include "engine/assets/BundleLoadOperation.h"
#include "engine/core/JsonText.h"
#include "engine/core/SafeNames.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/content/ConfigManager.h"

namespace Vantora {

engine::Routine StreamingAssetsHandler::LoadAssets() {
  if (!ConfigManager::Exist()) {
    engine::Log::Error("ERROR loading resource Settings!");
    co_return;
  }
  // Copy the keys: the dictionary belongs to the configuration manager, which may go while this routine waits.
  std::vector<std::string> keys;
  for (const auto& entry : ConfigManager::Instance()->GetPPackInfoDict()) keys.push_back(entry.first);
  for (const std::string& key : keys) {
    engine::RoutineHandle load = StartRoutine(LoadBundleFromFileOnDiskAsync(key));
    co_await load;
  }
}

engine::Routine StreamingAssetsHandler::LoadBundleFromFileOnDiskAsync(std::string bundleName) {
  if (HasLoadedBundle(bundleName)) co_return;
  if (!IsSafeBundleName(bundleName)) co_return;
  // A pack that is not packaged with the game is normal: the cache or the content server serves it later.
  std::error_code ec;
  if (!std::filesystem::exists(GetBundlePathForLoadFromFile(bundleName), ec)) co_return;
  std::shared_ptr<engine::BundleLoadOperation> request =
      engine::AssetBundle::LoadFromFileAsync(GetBundlePathForLoadFromFile(bundleName));
  if (!request) {
    engine::Log::Error("Unable to async load (from a file on disk) bundle with name: " + bundleName);
    co_return;
  }
  engine::WaitAsync loaded{request};
  co_await loaded;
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
}

std::shared_ptr<engine::AssetBundle> StreamingAssetsHandler::GetBundle(const std::string& bundleName) {
  if (auto it = LoadedBundles.find(bundleName); it != LoadedBundles.end()) return it->second;
  if (!IsSafeBundleName(bundleName)) return nullptr;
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
