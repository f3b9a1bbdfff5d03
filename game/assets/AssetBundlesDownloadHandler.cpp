#include "game/assets/AssetBundlesDownloadHandler.h"

#include <charconv>

#include "engine/assets/BundleWebRequest.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "game/assets/AssetsManager.h"
#include "game/content/ConfigManager.h"
#include "game/platform/GameContext.h"

namespace Vantora {
namespace {

constexpr uint64_t kMaxTextManifestBytes = 1 << 20;
constexpr uint64_t kMaxBundleBytes = 256ull << 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool Failed(const engine::NetOperation& op) { return op.IsNetworkError() || op.IsHttpError(); }

}  // namespace

std::shared_ptr<engine::BundleManifest>& AssetBundlesDownloadHandler::ManifestSlot() {
  // Once per process, like the server's manifest it stands for.
  static std::shared_ptr<engine::BundleManifest> manifest;
  return manifest;
}

std::string AssetBundlesDownloadHandler::ASSET_BUNDLES_PATH() const {
  engine::World* world = GetWorld();
  const std::string base = world ? GameContext::Of(*world).ContentServer() : GameContext::Services{}.contentServer;
  return base + ASSET_BUNDLES_FOLDER;
}

std::string AssetBundlesDownloadHandler::BundlesPath() const {
  return ASSET_BUNDLES_PATH() + AssetsManager::GetPlatform() + "/";
}

engine::BundleCache AssetBundlesDownloadHandler::Cache() const {
  engine::World* world = GetWorld();
  const std::filesystem::path folder = world ? GameContext::Of(*world).CacheFolder() : std::filesystem::path();
  return engine::BundleCache(folder.empty() ? folder : folder / "bundles");
}

engine::HttpRequest AssetBundlesDownloadHandler::Request(engine::HttpRequest::Method method, const std::string& url,
                                                         bool small) const {
  engine::HttpRequest r;
  r.method = method;
  r.url = url;
  r.connectTimeout = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.1f, ConnectTimeoutSec) * 1000));
  r.lowSpeedTime = std::chrono::seconds(static_cast<int64_t>(std::max(1.f, LowSpeedTimeSec)));
  r.lowSpeedBytes = static_cast<uint32_t>(std::max(1, LowSpeedLimitBytes));
  if (small)
    r.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.1f, ManifestTimeoutSec) * 1000));
  r.maxBodyBytes = small ? kMaxTextManifestBytes : kMaxBundleBytes;
  return r;
}

std::optional<engine::Hash128> AssetBundlesDownloadHandler::ParseTextManifest(const std::string& text) {
  std::string_view rest(text);
  for (int i = 0; i < 5; ++i) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(nl + 1);
  }
  const std::string_view line = rest.substr(0, rest.find('\n'));
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(colon + 1);
  value = value.substr(0, value.find(':'));
  return engine::Hash128::FromHex(Trim(value));
}

engine::Routine AssetBundlesDownloadHandler::LoadBundlesFromCache(AddBundleCallback addABCallback,
                                                                  engine::Action noCacheCallback) {
  if (!BundleNamesToLoad) {
    BundleNamesToLoad.emplace();
    if (!ConfigManager::Exist()) {
      engine::Log::Error("PuzzlesDict is NULL! That is very bad!");
      co_return;
    }
    for (const auto& entry : ConfigManager::Instance()->GetPPackInfoDict()) {
      if (!entry.second) continue;
      const std::string& uid = entry.second->packUID;
      if (!AssetsManager::Exist() || !AssetsManager::Instance()->HasAssetBundleDownloaded(uid))
        BundleNamesToLoad->push_back(uid);
    }
  }
  engine::World* world = GetWorld();
  if (!world) co_return;
  engine::HttpClient& client = engine::HttpClient::Of(*world);
  engine::BundleCache cache = Cache();
  cache.RemoveStaleParts();
  const std::vector<std::string> names = *BundleNamesToLoad;
  for (const std::string& name : names) {
    const std::vector<engine::Hash128> versions = cache.GetCachedVersions(name);
    if (versions.empty()) {
      if (noCacheCallback) noCacheCallback();
      engine::Log::Error("No cached version: " + name);
      continue;
    }
    std::shared_ptr<engine::HttpOperation> manifestRequest =
        client.Send(Request(engine::HttpRequest::Method::Get, BundlesPath() + name + ".manifest", true));
    _currentRequest = manifestRequest;
    {
      engine::WaitAsync fetched{manifestRequest};
      co_await fetched;
    }
    engine::Hash128 hash = versions.back();
    if (!Failed(*manifestRequest)) {
      if (std::optional<engine::Hash128> named = ParseTextManifest(manifestRequest->Text())) hash = *named;
    }

    std::shared_ptr<engine::BundleWebRequest> bundleRequest = engine::BundleWebRequest::Get(
        client, Request(engine::HttpRequest::Method::Get, BundlesPath() + name, false), name, hash, cache);
    _currentRequest = bundleRequest;
    {
      engine::WaitAsync loaded{bundleRequest};
      co_await loaded;
    }
    if (!bundleRequest->IsDone()) {
      engine::Log::Error("Unable to find bundle " + name + " in cache");
      _currentRequest.reset();
      co_return;
    }
    std::shared_ptr<engine::AssetBundle> bundle = bundleRequest->Bundle();
    // A newer version that does not arrive whole and verified is not used: the cached ones stay, newest first.
    if (!bundle) {
      engine::Log::Error("Bundle " + name + " " + hash.ToHex() + " not used: " + bundleRequest->Error() +
                         "; trying the cached versions");
      for (auto v = versions.rbegin(); v != versions.rend() && !bundle; ++v) {
        if (*v == hash) continue;
        std::shared_ptr<engine::BundleWebRequest> cached = engine::BundleWebRequest::Get(
            client, Request(engine::HttpRequest::Method::Get, BundlesPath() + name, false), name, *v, cache);
        _currentRequest = cached;
        engine::WaitAsync read{cached};
        co_await read;
        if ((bundle = cached->Bundle())) hash = *v;
      }
    }
    if (!bundle) {
      if (noCacheCallback) noCacheCallback();
      engine::Log::Error("Unable to load bundle " + name + " from cache. It is null :(");
    } else {
      addABCallback(name, bundle);
      engine::Log::Warning("Loaded from cache bundle: " + name + ", " + hash.ToHex());
      cache.ClearOtherCachedVersions(name, hash);
    }
    _currentRequest.reset();
  }
}

engine::Routine AssetBundlesDownloadHandler::LoadManifest() {
  if (ManifestSlot()) co_return;
  engine::World* world = GetWorld();
  if (!world) co_return;
  const std::string platform = AssetsManager::GetPlatform();
  const std::string url = BundlesPath() + platform;
  engine::Log::Info("Downloading bundles manifest = " + platform);
  std::shared_ptr<engine::BundleWebRequest> request = engine::BundleWebRequest::Get(
      engine::HttpClient::Of(*world), Request(engine::HttpRequest::Method::Get, url, false), platform, std::nullopt,
      std::nullopt);
  _currentRequest = request;
  {
    engine::WaitAsync fetched{request};
    co_await fetched;
  }
  if (Failed(*request)) {
    engine::Log::Info("Error loading manifest. Error = " + request->Error());
    _currentRequest.reset();
    co_return;
  }
  std::shared_ptr<engine::AssetBundle> bundle = request->Bundle();
  if (!bundle) {
    if (request->Rejected()) engine::Log::Error(request->Error());
    engine::Log::Info("Unable to load manifest from: " + url);
    _currentRequest.reset();
    co_return;
  }
  std::shared_ptr<engine::BundleManifest> manifest =
      bundle->LoadAsset<engine::BundleManifest>(engine::BundleManifest::kAssetName);
  if (!manifest) {
    engine::Log::Info("Unable to load bundle manifest from: " + url);
    _currentRequest.reset();
    co_return;
  }
  ManifestSlot() = manifest;
  if (AssetsManager::Exist() && !AssetsManager::Instance()->HasAssetBundleDownloaded(platform)) {
    AssetsManager::Instance()->AddNewBundle(platform, bundle);
    engine::Log::Info("Downloading manifest " + platform + " was successful");
  }
  _currentRequest.reset();
  co_await engine::NextFrame{};
}

engine::Routine AssetBundlesDownloadHandler::LoadAssetBundle(std::string bundleName,
                                                             engine::Action onDownloadComplete,
                                                             engine::Action onDownloadFailed) {
  if (AssetsManager::Exist() && AssetsManager::Instance()->HasAssetBundleDownloaded(bundleName)) co_return;
  engine::World* world = GetWorld();
  if (!world) co_return;
  _isLoadingBundles = true;
  {
    engine::RoutineHandle manifest = StartRoutine(LoadManifest());
    co_await manifest;
  }
  // Stopped while the manifest was fetched: the download never starts.
  if (!_isLoadingBundles) co_return;

  engine::Log::Info("Downloading bundle = " + bundleName);
  const std::string uri = BundlesPath() + bundleName;
  uint32_t fileSize = 0;
  _downloadSize = 0;
  engine::HttpClient& client = engine::HttpClient::Of(*world);
  // The probe answers quickly, but the length it announces is the bundle's: a manifest-sized limit would
  // refuse every real pack, and the bar would never move.
  engine::HttpRequest probe = Request(engine::HttpRequest::Method::Head, uri, true);
  probe.maxBodyBytes = kMaxBundleBytes;
  std::shared_ptr<engine::HttpOperation> head = client.Send(std::move(probe));
  _currentRequest = head;
  {
    engine::WaitAsync probed{head};
    co_await probed;
  }
  if (Failed(*head)) {
    engine::Log::Info("Error While Getting Length: " + head->Error());
  } else if (std::optional<std::string> length = head->GetResponseHeader("Content-Length");
             length && !length->empty()) {
    uint32_t n = 0;
    const auto r = std::from_chars(length->data(), length->data() + length->size(), n);
    if (r.ec == std::errc() && r.ptr == length->data() + length->size()) fileSize = n;
  }
  head.reset();
  _downloadSize = fileSize;

  std::optional<engine::Hash128> version;
  if (std::shared_ptr<engine::BundleManifest> manifest = ManifestSlot())
    version = manifest->GetAssetBundleHash(bundleName);
  std::optional<engine::BundleCache> cache;
  if (version) cache = Cache();
  std::shared_ptr<engine::BundleWebRequest> request = engine::BundleWebRequest::Get(
      client, Request(engine::HttpRequest::Method::Get, uri, false), bundleName, version, cache);
  _currentRequest = request;
  if (!downloadProgressEvent.Empty() && fileSize != 0) {
    while (!request->IsDone()) {
      if (!downloadProgressEvent.Empty())
        downloadProgressEvent.Raise(static_cast<float>(request->DownloadedBytes()) / static_cast<float>(fileSize));
      co_await engine::NextFrame{};
    }
    if (!downloadProgressEvent.Empty())
      downloadProgressEvent.Raise(static_cast<float>(request->DownloadedBytes()) / static_cast<float>(fileSize));
  } else {
    engine::WaitAsync downloaded{request};
    co_await downloaded;
  }

  if (Failed(*request)) {
    engine::Log::Warning("Error loading bundle. Error = " + request->Error());
    _isLoadingBundles = false;
    _currentRequest.reset();
    if (onDownloadFailed) onDownloadFailed();
    co_return;
  }
  std::shared_ptr<engine::AssetBundle> bundle = request->Bundle();
  if (!bundle) {
    if (request->Rejected()) engine::Log::Error(request->Error());
    engine::Log::Error("Unable to download bundle " + bundleName + " from " + uri);
  } else {
    AssetsManager::Instance()->AddNewBundle(bundleName, bundle);
    engine::Log::Warning("Downloaded " + bundleName + " size of " + std::to_string(fileSize));
  }
  _currentRequest.reset();
  if (onDownloadComplete) onDownloadComplete();
  _isLoadingBundles = false;
}

bool AssetBundlesDownloadHandler::StopLoadBundles() {
  if (!_isLoadingBundles) return false;
  StopAllRoutines();
  if (_currentRequest) {
    _currentRequest->Abort();
    _currentRequest.reset();
  }
  // Cleared even between two requests, so a later stop with nothing running changes nothing.
  _isLoadingBundles = false;
  return true;
}

}  // namespace Vantora
