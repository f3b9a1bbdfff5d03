/*
 * Brings puzzle packs into AssetsManager, from the disk cache at start-up and from the content
 * server on demand. LoadBundlesFromCache restores the cached packs one by one, then starts a
 * background refresh that swaps in any pack whose server hash differs. LoadAssetBundle fetches the
 * server's manifest if it is not yet known, asks for the pack's size, then downloads the pack
 * under the manifest's hash. Downloaded packs are given PackCheck, which tries to load what each
 * puzzle needs. _currentRequest and _isLoadingBundles are shared by the on-demand routines and
 * StopLoadBundles, while the refresh leaves them alone.
 */
#include "game/assets/AssetBundlesDownloadHandler.h"

#include <charconv>

#include "engine/assets/BundleLoadOperation.h"
#include "engine/assets/BundleWebRequest.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Mesh.h"
#include "game/assets/AssetsManager.h"
#include "game/content/ConfigManager.h"
#include "game/platform/GameContext.h"
#include "game/platform/GameRegistry.h"

namespace Vantora {
namespace {

// Body limits that Request sets: 1 MiB for small answers and 256 MiB for bundles.
constexpr uint64_t kMaxTextManifestBytes = 1 << 20;
constexpr uint64_t kMaxBundleBytes = 256ull << 20;

// The result is a view into the caller's text, so that text must outlive it. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Covers transport errors and HTTP error statuses only; a body that arrived but gave no usable
// bundle shows up as a null Bundle() instead.
bool Failed(const engine::NetOperation& op) { return op.IsNetworkError() || op.IsHttpError(); }

}  // namespace

namespace {

// Once per run, like the server's manifest it stands for: it outlives the handler and the scenes.
struct ServerManifest {
  // Null until LoadManifest has succeeded once.
  std::shared_ptr<engine::BundleManifest> manifest;
};

}  // namespace

// Gives the address of the shared slot, so LoadManifest can fill it as well as read it; null while
// this component has no world.
std::shared_ptr<engine::BundleManifest>* AssetBundlesDownloadHandler::ManifestSlot() const {
  engine::World* world = GetWorld();
  return world ? &GameRegistry::Of(*world).Slot<ServerManifest>().manifest : nullptr;
}

std::shared_ptr<engine::BundleManifest> AssetBundlesDownloadHandler::Manifest() const {
  std::shared_ptr<engine::BundleManifest>* slot = ManifestSlot();
  return slot ? *slot : nullptr;
}

std::string AssetBundlesDownloadHandler::ASSET_BUNDLES_PATH() const {
  engine::World* world = GetWorld();
  const std::string base = world ? GameContext::Of(*world).ContentServer() : GameContext::Services{}.contentServer;
  // The parts are joined as they are, so any slash between server and folder has to come from
  // those two strings.
  return base + ASSET_BUNDLES_FOLDER;
}

std::string AssetBundlesDownloadHandler::BundlesPath() const {
  return ASSET_BUNDLES_PATH() + AssetsManager::GetPlatform() + "/";
}

engine::BundleCache AssetBundlesDownloadHandler::Cache() const {
  engine::World* world = GetWorld();
  const std::filesystem::path folder = world ? GameContext::Of(*world).CacheFolder() : std::filesystem::path();
  // An empty folder is passed on empty: appending to it would give the relative path "bundles",
  // under the working directory.
  return engine::BundleCache(folder.empty() ? folder : folder / "bundles");
}

engine::HttpRequest AssetBundlesDownloadHandler::Request(engine::HttpRequest::Method method, const std::string& url,
                                                         bool small) const {
  engine::HttpRequest r;
  r.method = method;
  r.url = url;
  // The settings are clamped from below, so a zero or negative value cannot become a zero
  // time-out: 0 seconds to connect turns into 100 ms. The low-speed time is cut to whole seconds,
  // 2.9 becoming 2, hence its minimum of 1.
  r.connectTimeout = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.1f, ConnectTimeoutSec) * 1000));
  r.lowSpeedTime = std::chrono::seconds(static_cast<int64_t>(std::max(1.f, LowSpeedTimeSec)));
  r.lowSpeedBytes = static_cast<uint32_t>(std::max(1, LowSpeedLimitBytes));
  // Only small requests get a total time-out. A large pack on a slow line may take as long as it
  // needs, within the connect and low-speed settings.
  if (small)
    r.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.1f, ManifestTimeoutSec) * 1000));
  r.maxBodyBytes = small ? kMaxTextManifestBytes : kMaxBundleBytes;
  if (engine::World* world = GetWorld()) r.redirectHosts = GameContext::Of(*world).ContentRedirectHosts();
  return r;
}

// Reads the hash by position: it skips five lines and takes what stands between the first and
// second colon of the sixth. A sixth line "  Hash: 00ff" hands "00ff" to FromHex. Fewer than five
// line breaks, or no colon in that line, gives nullopt. The sixth line needs no line break of its
// own, and Trim also removes a carriage return.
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
  // The list is worked out on the first call only; later calls go through the same names again.
  if (!BundleNamesToLoad) {
    BundleNamesToLoad.emplace();
    if (!ConfigManager::Exist()) {
      engine::Log::Error("PuzzlesDict is NULL! That is very bad!");
      co_return;
    }
    for (const auto& entry : ConfigManager::Instance()->GetPPackInfoDict()) {
      if (!entry.second) continue;
      const std::string& uid = entry.second->packUID;
      // A packaged pack still on its way is the page's to bring, not the cache's or the server's.
      if (!AssetsManager::Exist() || (!AssetsManager::Instance()->HasAssetBundleDownloaded(uid) &&
                                      !AssetsManager::Instance()->IsBundleArriving(uid)))
        BundleNamesToLoad->push_back(uid);
    }
  }
  if (!GetWorld()) co_return;
  Cache().RemoveStaleParts();
  // Start-up never waits on the network: the cached copies are registered from the disk alone, and the server
  // is asked about newer versions afterwards, while the player plays.
  _restored.clear();
  // A copy, because the loop is suspended while each pack is read and the member may change
  // meanwhile.
  const std::vector<std::string> names = *BundleNamesToLoad;
  for (size_t i = 0; i < names.size(); ++i) {
    engine::RoutineHandle restore = StartRoutine(RestoreFromCache(names[i], addABCallback, noCacheCallback));
    co_await restore;
  }
  // Not awaited, so this routine ends as soon as the cached packs are registered. With nothing
  // restored there is no version to compare and no refresh starts.
  if (!_restored.empty()) _refresh = StartRoutine(RefreshFromServer());
}

// The arguments are taken by value because the coroutine is suspended during the reads and goes on
// using them afterwards.
engine::Routine AssetBundlesDownloadHandler::RestoreFromCache(std::string name, AddBundleCallback addABCallback,
                                                              engine::Action noCacheCallback) {
  engine::BundleCache cache = Cache();
  const std::vector<engine::Hash128> versions = cache.GetCachedVersions(name);
  if (versions.empty()) {
    if (noCacheCallback) noCacheCallback();
    engine::Log::Error("No cached version: " + name);
    co_return;
  }
  // Newest first; a copy that no longer reads is removed and the next one tried.
  std::shared_ptr<engine::AssetBundle> bundle;
  engine::Hash128 hash;
  // Walks the list from its end: three versions are tried at indices 2, 1 and 0. Since i stays one
  // above the index, the unsigned counter never goes below zero.
  for (size_t i = versions.size(); i > 0 && !bundle; --i) {
    const engine::Hash128 version = versions[i - 1];
    std::shared_ptr<engine::BundleLoadOperation> read =
        engine::AssetBundle::LoadFromFileAsync(cache.PathOf(name, version).string());
    {
      engine::WaitAsync done{read};
      co_await done;
    }
    std::shared_ptr<engine::AssetBundle> candidate = read->Bundle();
    // Reading is not enough: the file must also carry the version it is stored under, or a wrong
    // copy would be compared with the server under a false hash.
    if (candidate && candidate->Version() == version) {
      bundle = std::move(candidate);
      hash = version;
    } else {
      engine::Log::Warning("Bundle cache: cached " + name + " " + version.ToHex() + " does not read; removed");
      cache.Remove(name, version);
    }
  }
  if (!bundle) {
    if (noCacheCallback) noCacheCallback();
    engine::Log::Error("Unable to load bundle " + name + " from cache. It is null :(");
    co_return;
  }
  // Called without a null check, so the caller must pass a callback here; noCacheCallback may be
  // empty.
  addABCallback(name, bundle);
  engine::Log::Warning("Loaded from cache bundle: " + name + ", " + hash.ToHex());
  // Older copies are dropped only now that one has been read and registered; until then they are
  // the fallback.
  cache.ClearOtherCachedVersions(name, hash);
  _restored.emplace_back(name, hash);
}

engine::Routine AssetBundlesDownloadHandler::RefreshFromServer() {
  // Works on its own copy, as LoadBundlesFromCache clears _restored when it runs again. The packs
  // are refreshed one after another, so one request runs at a time here.
  const std::vector<std::pair<std::string, engine::Hash128>> restored = _restored;
  for (size_t i = 0; i < restored.size(); ++i) {
    engine::RoutineHandle one = StartRoutine(RefreshOne(restored[i].first, restored[i].second));
    co_await one;
  }
}

engine::Routine AssetBundlesDownloadHandler::RefreshOne(std::string name, engine::Hash128 inUse) {
  engine::World* world = GetWorld();
  if (!world) co_return;
  engine::HttpClient& client = engine::HttpClient::Of(*world);
  std::shared_ptr<engine::HttpOperation> manifestRequest =
      client.Send(Request(engine::HttpRequest::Method::Get, BundlesPath() + name + ".manifest", true));
  {
    // Polled once a frame while the game plays; a fixed-step run holds its frames for it like for every
    // background load, so a scripted run sees the update on the same frame every time.
    engine::WaitAsync fetched{manifestRequest};
    co_await fetched;
  }
  // A failed fetch ends quietly: the restored pack is already in use, so the player loses nothing.
  if (Failed(*manifestRequest)) co_return;
  const std::optional<engine::Hash128> named = ParseTextManifest(manifestRequest->Text());
  // Hashes have no order, so any difference counts as an update, even when the server has gone
  // back to an earlier pack.
  if (!named || *named == inUse) co_return;

  engine::BundleCache cache = Cache();
  std::shared_ptr<engine::BundleWebRequest> bundleRequest =
      engine::BundleWebRequest::Get(client, Request(engine::HttpRequest::Method::Get, BundlesPath() + name, false),
                                    name, *named, cache, PackCheck(name));
  {
    engine::WaitAsync loaded{bundleRequest};
    co_await loaded;
  }
  std::shared_ptr<engine::AssetBundle> bundle = bundleRequest->Bundle();
  // A newer version that does not arrive whole, verified and buildable is not used: the one in use stays.
  if (!bundle) {
    engine::Log::Error("Bundle " + name + " " + named->ToHex() + " not used: " + bundleRequest->Error() + "; keeping " +
                       inUse.ToHex());
    co_return;
  }
  // The new bundle takes over before the other cached versions are cleared, so the old copy stays
  // on disk until it has been replaced.
  if (AssetsManager::Exist()) AssetsManager::Instance()->ReplaceBundle(name, bundle);
  engine::Log::Warning("Updated bundle: " + name + ", " + named->ToHex());
  cache.ClearOtherCachedVersions(name, *named);
}

// Builds the check that a downloaded pack must pass: an empty string accepts it, any other names
// the first asset that would not load. For a puzzle "p1" it wants the template "p1_Obj" and the
// mesh "p1". The ids are copied into the function, so it does not need the configuration when it
// runs later. A pack the configuration does not list has no ids and passes.
engine::BundleWebRequest::ContentCheck AssetBundlesDownloadHandler::PackCheck(const std::string& name) const {
  std::vector<std::string> puzzles;
  if (ConfigManager::Exist()) {
    for (const auto& entry : ConfigManager::Instance()->GetPPackInfoDict()) {
      if (!entry.second || entry.second->packUID != name) continue;
      for (const auto& puzzle : entry.second->puzzles)
        if (puzzle) puzzles.push_back(puzzle->puzzleUID);
    }
  }
  // Held as a Ref because the handler may be gone by the time the check runs; the assets are then
  // tried without a resolver.
  engine::Ref<StreamingAssetsHandler> registry(
      AssetsManager::Exist() ? AssetsManager::Instance()->StreamingAssetsHandler : nullptr);
  return [name, puzzles = std::move(puzzles), registry](engine::AssetBundle& bundle) -> std::string {
    // Built as the game will build them, with the other bundles' shared assets in reach.
    if (StreamingAssetsHandler* handler = registry.Get()) handler->AttachResolver(name, bundle);
    for (const std::string& uid : puzzles) {
      if (!bundle.LoadAsset<engine::ObjectTemplate>(uid + "_Obj")) return "puzzle template " + uid + "_Obj";
      if (!bundle.LoadAsset<engine::Mesh>(uid)) return "picture mesh " + uid;
    }
    return {};
  };
}

// Fetches the manifest bundle at most once per run: a filled slot ends the routine at once. Each
// failure leaves the slot empty, so the next call tries again, and LoadAssetBundle goes on without
// a version.
engine::Routine AssetBundlesDownloadHandler::LoadManifest() {
  engine::World* world = GetWorld();
  if (!world || Manifest()) co_return;
  const std::string platform = AssetsManager::GetPlatform();
  const std::string url = BundlesPath() + platform;
  engine::Log::Info("Downloading bundles manifest = " + platform);
  // Neither a version nor a cache is passed, because the hash of the manifest bundle is not known
  // beforehand.
  std::shared_ptr<engine::BundleWebRequest> request = engine::BundleWebRequest::Get(
      engine::HttpClient::Of(*world), Request(engine::HttpRequest::Method::Get, url, false), platform, std::nullopt,
      std::nullopt);
  // Kept in the member so that StopLoadBundles can abort the fetch.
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
  if (std::shared_ptr<engine::BundleManifest>* slot = ManifestSlot()) *slot = manifest;
  // The manifest bundle is registered under the platform's name like a pack, and only if that name
  // is still free.
  if (AssetsManager::Exist() && !AssetsManager::Instance()->HasAssetBundleDownloaded(platform)) {
    AssetsManager::Instance()->AddNewBundle(platform, bundle);
    engine::Log::Info("Downloading manifest " + platform + " was successful");
  }
  _currentRequest.reset();
  co_await engine::NextFrame{};
}

// Returns without calling either callback when the pack is already registered or there is no
// world, so a caller should not wait for one in those cases.
engine::Routine AssetBundlesDownloadHandler::LoadAssetBundle(std::string bundleName, engine::Action onDownloadComplete,
                                                             engine::Action onDownloadFailed) {
  if (AssetsManager::Exist() && AssetsManager::Instance()->HasAssetBundleDownloaded(bundleName)) co_return;
  engine::World* world = GetWorld();
  if (!world) co_return;
  _isLoadingBundles = true;
  {
    _manifestRoutine = StartRoutine(LoadManifest());
    co_await _manifestRoutine;
  }
  // Stopped while the manifest was fetched: the download never starts.
  if (!_isLoadingBundles) co_return;

  engine::Log::Info("Downloading bundle = " + bundleName);
  const std::string uri = BundlesPath() + bundleName;
  // 0 stands for an unknown size, and no progress is then reported.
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
    // The header counts only if all of it is a number that fits 32 bits: "12x" stops before the
    // end and "4294967296" overflows, so both leave the size at 0.
    if (r.ec == std::errc() && r.ptr == length->data() + length->size()) fileSize = n;
  }
  head.reset();
  _downloadSize = fileSize;

  std::optional<engine::Hash128> version;
  if (std::shared_ptr<engine::BundleManifest> manifest = Manifest()) version = manifest->GetAssetBundleHash(bundleName);
  std::optional<engine::BundleCache> cache;
  // Cached copies are filed by version, so without a hash from the manifest the pack is loaded
  // with no cache.
  if (version) cache = Cache();
  std::shared_ptr<engine::BundleWebRequest> request = engine::BundleWebRequest::Get(
      client, Request(engine::HttpRequest::Method::Get, uri, false), bundleName, version, cache, PackCheck(bundleName));
  _currentRequest = request;
  // Polls each frame only when someone listens and the size is known, which also keeps the
  // division away from zero. With 3 MB of 12 MB received the event carries 0.25.
  if (!downloadProgressEvent.Empty() && fileSize != 0) {
    while (!request->IsDone()) {
      // Asked again each frame, since listeners may leave while the download runs.
      if (!downloadProgressEvent.Empty())
        downloadProgressEvent.Raise(static_cast<float>(request->DownloadedBytes()) / static_cast<float>(fileSize));
      co_await engine::NextFrame{};
    }
    // The loop ends without reporting the bytes that came in last, so the final figure is raised
    // once more here.
    if (!downloadProgressEvent.Empty())
      downloadProgressEvent.Raise(static_cast<float>(request->DownloadedBytes()) / static_cast<float>(fileSize));
  } else {
    engine::WaitAsync downloaded{request};
    co_await downloaded;
  }

  if (Failed(*request)) {
    engine::Log::Warning("Error loading bundle. Error = " + request->Error());
    // The state is cleared before the callback, which therefore already sees no load in progress.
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

// Tells the caller whether an on-demand load was in progress. The waiting routines hold their own
// pointers to the request, so dropping the member here does not destroy it under them.
bool AssetBundlesDownloadHandler::StopLoadBundles() {
  if (!_isLoadingBundles) return false;
  // The manifest fetch, not the refresh of the cached packs, which goes on.
  StopRoutine(_manifestRoutine);
  if (_currentRequest) {
    _currentRequest->Abort();
    _currentRequest.reset();
  }
  // Cleared even between two requests, so a later stop with nothing running changes nothing.
  _isLoadingBundles = false;
  return true;
}

}  // namespace Vantora
