#include "game/assets/AssetsManager.h"

#include "engine/log/Log.h"
#include "game/assets/MyPicturesBundle.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "game/core/MyPictures.h"
#include "game/platform/GameContext.h"

namespace Vantora {

engine::Routine AssetsManager::InitializeCoroutine() {
  CreateHandlers();
  engine::RoutineHandle preload = StartRoutine(LoadPreloadedBundlesAsync());
  co_await preload;
}

engine::Routine AssetsManager::LoadPreloadedBundlesAsync() {
  if (!StreamingAssetsHandler) CreateHandlers();
  engine::RoutineHandle packaged = StartRoutine(StreamingAssetsHandler->LoadAssets());
  co_await packaged;
  // Packaged bundles always win: the cache pass only looks at packs still unregistered.
  engine::RoutineHandle cache = StartRoutine(LoadBundlesFromCache());
  co_await cache;
  AddMyPictures();
}

void AssetsManager::AddMyPictures() {
  engine::World* world = GetWorld();
  if (!world || !world->GetSystem<GameContext>() || !ConfigManager::Exist()) return;
  const GameContext& context = GameContext::Of(*world);
  if (context.PersistentDataPath().empty()) return;
  const MyPictures store(context.PersistentDataPath());
  if (store.Pictures().empty()) return;
  // A damaged picture is left out of the bundle; its pack entry would have nothing to play.
  std::shared_ptr<engine::AssetBundle> bundle =
      MyPicturesBundle::Build(store, MyPicturesBundle::LoadConfiguration(context.Resources()));
  if (!bundle) return;
  auto pack = MyPicturesBundle::MakePack(store);
  std::erase_if(pack->puzzles, [&](const auto& p) { return !bundle->Contains(p->puzzleUID + "_Obj"); });
  ConfigManager& config = *ConfigManager::Instance();
  if (!config.PackInfos.Add(MyPictures::PACK_UID, pack)) return;
  if (config.PackData) config.PackData->PacksList.push_back(pack);
  AddNewBundle(MyPictures::PACK_UID, std::move(bundle));
  engine::Log::Info("My pictures: imported puzzles in the gallery: " + std::to_string(pack->puzzles.size()));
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

bool AssetsManager::HasAssetBundleDownloaded(const std::string& bundleName) const {
  const Vantora::StreamingAssetsHandler* handler = StreamingAssetsHandler.Get();
  return handler && handler->HasLoadedBundle(bundleName);
}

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
  StartRoutine(ABDownloadHandler->LoadAssetBundle(bundle, std::move(onDownloadComplete), std::move(onDownloadFailed)));
}

void AssetsManager::StopLoadBundles() {
  Vantora::AssetBundlesDownloadHandler* downloader = ABDownloadHandler.Get();
  if (downloader && downloader->StopLoadBundles()) StopAllRoutines();
}

AssetsManager& AssetsManager::AddToStartupScene(engine::World& world, Game& game) {
  AssetsManager* assets = world.CreateObject(kTypeName)->AddComponent<AssetsManager>();
  game.Hooks.initializeAssets = [] { return AssetsManager::Instance()->InitializeCoroutine(); };
  return *assets;
}

std::string AssetsManager::GetPlatform() {
#if defined(__ANDROID__)
  return "Android";
#else
  if (GameContext* ctx = GameContext::Current(); ctx && ctx->Application().Platform() == "Android") return "Android";
  return "iOS";
#endif
}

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
