/*
 * Gives the game its content by name and fills the bundle registry at start-up. Background reads
 * begin when the manager enters the start-up scene. The start-up load then joins them, hands them
 * to the registry, runs the cache pass and finally adds the player's own pictures, so each step
 * finds the earlier bundles registered. Lookups go to the registry, while downloads run as
 * routines of this manager. The map of reads is shared with a worker thread and has no lock: the
 * main side must join the worker before touching it.
 */
#include "game/assets/AssetsManager.h"

#include <filesystem>

#include "engine/assets/BundleLoadOperation.h"
#include "engine/core/SafeNames.h"
#include "engine/log/Log.h"
#include "game/assets/MyPicturesBundle.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "game/core/MyPictures.h"
#include "game/platform/GameContext.h"
#include "game/platform/PackagedArrivals.h"

namespace Vantora {

engine::Routine AssetsManager::InitializeCoroutine() {
  CreateHandlers();
  // Started as a routine of this manager, whoever runs the outer coroutine.
  engine::RoutineHandle preload = StartRoutine(LoadPreloadedBundlesAsync());
  co_await preload;
}

engine::Routine AssetsManager::LoadPreloadedBundlesAsync() {
  if (!StreamingAssetsHandler) CreateHandlers();
  // The worker inserts into readAhead_, so it must have finished before the map is moved away.
  readAheadStart_.Join();
  StreamingAssetsHandler->AdoptReadAhead(std::move(readAhead_));
  // A moved-from map has unspecified contents; clearing it lets a later ReadAhead test names
  // against a truly empty map.
  readAhead_.clear();
  // Awaited as children (this manager's routines still): each goes on the moment the one before ends, where a
  // started routine's end is seen only by the next frame's pass.
  co_await StreamingAssetsHandler->LoadAssets();
  // Packaged bundles always win: the cache pass only looks at packs still unregistered.
  co_await LoadBundlesFromCache();
  AddMyPictures();
}

void AssetsManager::AddMyPictures() { RefreshMyPictures(); }

// Rebuilds bundle and puzzle list from one store and keeps them in step. With three stored
// pictures, one of them damaged, the bundle lacks that one's "_Obj" template, its entry is erased
// and the pack lists two. Does nothing without a world, a game context, a configuration manager or
// a data folder.
void AssetsManager::RefreshMyPictures() {
  engine::World* world = GetWorld();
  if (!world || !world->GetSystem<GameContext>() || !ConfigManager::Exist()) return;
  const GameContext& context = GameContext::Of(*world);
  if (context.PersistentDataPath().empty()) return;
  const MyPictures store(context.PersistentDataPath());
  // A damaged picture is left out of the bundle; its pack entry would have nothing to play.
  std::shared_ptr<engine::AssetBundle> bundle =
      MyPicturesBundle::Build(store, MyPicturesBundle::LoadConfiguration(context.Resources()));
  if (!bundle) bundle = MyPicturesBundle::Empty();
  // Leaves before the catalogue is touched, so the old list and the old bundle stay together.
  if (!bundle) return;
  auto made = MyPicturesBundle::MakePack(store);
  std::erase_if(made->puzzles, [&](const auto& p) { return !bundle->Contains(p->puzzleUID + "_Obj"); });
  ConfigManager& config = *ConfigManager::Instance();
  if (ShardgramTypeDefs::Puzzles::PackInfo* pack = config.PackInfos.Find(MyPictures::PACK_UID)) {
    // The catalogue and the packs list share the one pack object: its list changes in place.
    pack->puzzles = std::move(made->puzzles);
  } else {
    // When the catalogue refuses the pack, neither the packs list nor the registry changes.
    if (!config.PackInfos.Add(MyPictures::PACK_UID, made)) return;
    if (config.PackData) config.PackData->PacksList.push_back(made);
  }
  // Counted through the catalogue, because made->puzzles has been moved from when the pack already
  // existed.
  const size_t count = config.PackInfos.Find(MyPictures::PACK_UID)->puzzles.size();
  ReplaceBundle(MyPictures::PACK_UID, std::move(bundle));
  engine::Log::Info("My pictures: imported puzzles in the gallery: " + std::to_string(count));
}

engine::Routine AssetsManager::LoadBundlesFromCache() {
  if (Vantora::AssetBundlesDownloadHandler* downloader = ABDownloadHandler.Get()) {
    co_await downloader->LoadBundlesFromCache(
        [this](const std::string& name, std::shared_ptr<engine::AssetBundle> bundle) {
          AddNewBundle(name, std::move(bundle));
        },
        [this] { NoCacheCallback(); });
  }
}

// The second argument names the bundle and the first the puzzle: ("p7", "animals") looks up
// "p7_Obj" in bundle "animals".
std::shared_ptr<engine::ObjectTemplate> AssetsManager::GetPuzzleFromBundle(const std::string& bundleName,
                                                                           const std::string& pack) {
  return GetPrefabFromAssetBundle<engine::ObjectTemplate>(pack, bundleName + "_Obj");
}

std::shared_ptr<engine::Mesh> AssetsManager::GetPuzzleMeshFromBundle(const std::string& puzzleUID,
                                                                     const std::string& packUID) {
  return GetPrefabFromAssetBundle<engine::Mesh>(packUID, puzzleUID);
}

std::shared_ptr<engine::ObjectTemplate> AssetsManager::GetGeneralUIPrefab(const std::string& bundleName) {
  return GetPrefabFromAssetBundle<engine::ObjectTemplate>(Vantora::StreamingAssetsHandler::GENERAL_UI_BUNDLE,
                                                          bundleName);
}

std::shared_ptr<engine::Texture2D> AssetsManager::GetSpriteByName(const std::string& spriteName) {
  return GetPrefabFromAssetBundle<engine::Texture2D>(Vantora::StreamingAssetsHandler::GENERAL_UI_BUNDLE, spriteName);
}

// Answers from the registry, so packaged and cached bundles count as well as downloads. Unlike the
// getters it creates no handlers, and is false before they exist.
bool AssetsManager::HasAssetBundleDownloaded(const std::string& bundleName) const {
  const Vantora::StreamingAssetsHandler* handler = StreamingAssetsHandler.Get();
  return handler && handler->HasLoadedBundle(bundleName);
}

bool AssetsManager::IsBundleArriving(const std::string& bundleName) const {
  const Vantora::StreamingAssetsHandler* handler = StreamingAssetsHandler.Get();
  return handler && handler->IsArriving(bundleName);
}

void AssetsManager::FetchPackagedLater() { PackagedArrivals::FetchTheRest(); }

void AssetsManager::AddNewBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle) {
  if (!StreamingAssetsHandler) CreateHandlers();
  StreamingAssetsHandler->AddBundle(assetName, std::move(assetBundle));
}

void AssetsManager::ReplaceBundle(const std::string& assetName, std::shared_ptr<engine::AssetBundle> assetBundle) {
  if (!StreamingAssetsHandler) CreateHandlers();
  StreamingAssetsHandler->ReplaceBundle(assetName, std::move(assetBundle));
}

void AssetsManager::LoadNewBundle(const std::string& bundle, engine::Action onDownloadComplete,
                                  engine::Action onDownloadFailed) {
  if (!ABDownloadHandler) CreateHandlers();
  // The routine belongs to this object, which is how StopLoadBundles can end it.
  StartRoutine(ABDownloadHandler->LoadAssetBundle(bundle, std::move(onDownloadComplete), std::move(onDownloadFailed)));
}

void AssetsManager::StopLoadBundles() {
  Vantora::AssetBundlesDownloadHandler* downloader = ABDownloadHandler.Get();
  // StopAllRoutines ends every routine of this manager, not just the download, so it is reached
  // only when the downloader confirms that it cancelled one.
  if (downloader && downloader->StopLoadBundles()) StopAllRoutines();
}

void AssetsManager::ReadAhead(const std::vector<std::string>& bundleNames) {
  readAheadStart_.Join();
  std::vector<std::pair<std::string, std::string>> reads;  // name, path: the folder is read here, once
  for (const std::string& name : bundleNames) {
    // Drops names read by an earlier call. A name repeated within this list still passes, since
    // the map is not filled yet; the worker's own check catches it.
    if (readAhead_.count(name) || !engine::IsSinglePathComponent(name)) continue;
    reads.emplace_back(name, PackagedAssetsFolder::PathOf(name));
  }
  readAheadStart_ = engine::BackgroundJob([this, reads = std::move(reads)] {
    for (const auto& [name, path] : reads) {
      // With an error code, exists reports a failure as false instead of throwing on the worker
      // thread.
      std::error_code ec;
      if (readAhead_.count(name) || !std::filesystem::exists(path, ec)) continue;
      // A read that could not start is not stored, so the map holds no null operations.
      if (auto read = engine::AssetBundle::LoadFromFileAsync(path)) readAhead_.emplace(name, std::move(read));
    }
  });
}

AssetsManager& AssetsManager::AddToStartupScene(engine::World& world, Game& game) {
  AssetsManager* assets = world.CreateObject(kTypeName)->AddComponent<AssetsManager>();
  // A catalogue of two packs gives four names, the interface and emoji font bundles coming last;
  // without a catalogue just those two are read.
  std::vector<std::string> packaged;
  if (game.ConfigManager && game.ConfigManager->PackData) {
    for (const auto& pack : game.ConfigManager->PackData->PacksList)
      if (pack) packaged.push_back(pack->packUID);
  }
  packaged.push_back(Vantora::StreamingAssetsHandler::GENERAL_UI_BUNDLE);
  packaged.push_back(Vantora::StreamingAssetsHandler::EMOJI_FONT_BUNDLE);
  assets->ReadAhead(packaged);
  // The instance is looked up when the hook runs, not captured here.
  game.Hooks.initializeAssets = [] { return AssetsManager::Instance()->InitializeCoroutine(); };
  return *assets;
}

std::string AssetsManager::GetPlatform() {
#if defined(__ANDROID__)
  return "Android";
#else
  // A build for another system still uses the Android folder when its game context reports that
  // platform.
  if (GameContext* ctx = GameContext::Current(); ctx && ctx->Application().Platform() == "Android") return "Android";
  return "iOS";
#endif
}

// Can be called repeatedly: each handler is tested separately, and a component already on the
// object is reused rather than added twice. Entry points that need a handler therefore call it on
// demand, even before the start-up load.
void AssetsManager::CreateHandlers() {
  engine::GameObject& object = GetGameObject();
  if (!StreamingAssetsHandler) {
    Vantora::StreamingAssetsHandler* existing = object.GetComponent<Vantora::StreamingAssetsHandler>();
    StreamingAssetsHandler = existing ? existing : object.AddComponent<Vantora::StreamingAssetsHandler>();
  }
  if (!ABDownloadHandler) {
    Vantora::AssetBundlesDownloadHandler* existing = object.GetComponent<Vantora::AssetBundlesDownloadHandler>();
    ABDownloadHandler = existing ? existing : object.AddComponent<Vantora::AssetBundlesDownloadHandler>();
  }
}

}  // namespace Vantora
