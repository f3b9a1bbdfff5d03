#include "app/PuzzleQaEntry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <variant>

#include "app/AppOptions.h"
#include "app/PuzzleQaInterface.h"
#include "app/PuzzleStage.h"
#include "app/ServiceSettings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/JsonText.h"
#include "engine/core/SafeNames.h"
#include "engine/core/World.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/Host.h"
#include "engine/input/CameraScreenRay.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/PackagedResources.h"
#include "engine/storage/ReopeningPrefStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/GeneratedPuzzleBundle.h"
#include "game/assets/MyPicturesBundle.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/audio/SoundClipLoader.h"
#include "game/audio/SoundComponents.h"
#include "game/audio/SoundManager.h"
#include "game/content/ConfigManager.h"
#include "game/core/CoreComponents.h"
#include "game/core/Game.h"
#include "game/core/StartupScene.h"
#include "game/flow/PuzzleFactory.h"
#include "game/locale/LocaleComponents.h"
#include "game/locale/SystemLanguage.h"
#include "game/platform/GameContext.h"
#include "game/platform/HouseVideoAdProvider.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/SolvePuzzleStep.h"
#include "game/ui/UIManager.h"
#include "game/ui/puzzle_screen/PuzzleUI.h"

namespace vantora_app {
namespace {

// Simulated seconds per step: the default for headless runs, and the step used while the
// configuration and server packs load, whatever the display.
constexpr float kHeadlessStep = 1.f / 60.f;
struct QaRequest {
  std::string packUID;
  std::string puzzleUID;
  int difficulty = 0;
};

// The puzzle and difficulty the command line asks for (checked by the parser).
QaRequest RequestOf(const AppOptions& options) {
  QaRequest r;
  const size_t slash = options.puzzle->find('/');
  r.packUID = options.puzzle->substr(0, slash);
  r.puzzleUID = options.puzzle->substr(slash + 1);
  if (options.difficulty) r.difficulty = std::stoi(*options.difficulty);
  return r;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The general settings and the catalogue, as the game has them: drag tuning, tolerances, the mess curve and the
// backdrop colours. The manager's start-up yields once, so a few frames see it through.
Vantora::ConfigManager* LoadConfiguration(engine::World& world, const engine::PackagedResources& resources) {
  auto* config = world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
  config->PackData = Vantora::LoadPackagedCatalogue(resources);
  config->StartRoutine(config->InitializeCoroutine());
  // Stops at the first frame that has the settings and gives up after four. The result may
  // therefore still have null GeneralSettings, which BuildPuzzleStage accepts.
  for (int i = 0; i < 4 && !config->GeneralSettings; ++i) world.Step(kHeadlessStep);
  return config;
}

// A pack that is not packaged comes the way the game gets it: the asset manager's start-up (packaged bundles,
// then the cache pass), and a download from the content server when the cache has none.
std::shared_ptr<engine::AssetBundle> FetchServerPack(engine::World& world, const std::string& packUID) {
#ifdef __EMSCRIPTEN__
  // The page's fetch finishes only between frames, which the wait below never gives back.
  engine::Log::Error("vantora: --puzzle in the browser plays packaged packs only; " + packUID + " is not one");
  return nullptr;
#endif
  auto* assets = world.CreateObject("AssetsManager")->AddComponent<Vantora::AssetsManager>();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  auto runUntil = [&](const std::function<bool()>& done) {
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world.Step(kHeadlessStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  engine::RoutineHandle init = assets->StartRoutine(assets->InitializeCoroutine());
  runUntil([&] { return !init.IsRunning(); });
  if (!assets->HasAssetBundleDownloaded(packUID)) {
    bool ended = false;
    assets->LoadNewBundle(packUID, [&ended] { ended = true; });
    runUntil([&] { return ended || !assets->AssetBundlesDownloadHandler()->IsLoadingBundles(); });
  }
  const auto& bundles = assets->StreamingAssetsHandler->LoadedBundles;
  const auto it = bundles.find(packUID);
  return it == bundles.end() ? nullptr : it->second;
}

Vantora::Shardgram* CreatePuzzle(engine::World& world, const QaRequest& r, const std::filesystem::path& dataFolder,
                                 const engine::PackagedResources& resources) {
  Vantora::PuzzleCreation::RegisterComponents();
  Vantora::RegisterSoundComponents();
  Vantora::RegisterCoreComponents();
  Vantora::RegisterLocaleComponents();
  const std::string packaged = Vantora::PackagedAssetsFolder::PathOf(r.packUID);
  std::error_code ec;
  // The player's own pictures are not a bundle on disk: their bundle is made from the data folder; nor is a
  // generated puzzle of a given piece count (frame benchmarks).
  auto bundle =
      r.packUID == Vantora::MyPictures::PACK_UID
          ? Vantora::MyPicturesBundle::Build(Vantora::MyPictures(dataFolder),
                                             Vantora::MyPicturesBundle::LoadConfiguration(resources))
      : r.packUID == Vantora::GeneratedPuzzleBundle::PACK_UID
          ? Vantora::GeneratedPuzzleBundle::Build(r.puzzleUID, Vantora::MyPicturesBundle::LoadConfiguration(resources))
      : std::filesystem::exists(packaged, ec) ? engine::AssetBundle::LoadFromFile(packaged)
                                              : FetchServerPack(world, r.packUID);
  if (!bundle) return nullptr;
  std::shared_ptr<engine::ObjectTemplate> tmpl = bundle->LoadAsset<engine::ObjectTemplate>(r.puzzleUID + "_Obj");
  if (!tmpl || !tmpl->Root()) return nullptr;
  // Game without its start-up: one puzzle needs none of the other managers. It stands for a player past the
  // first puzzles, whose mess time follows the settings' curve.
  auto* game = world.CreateObject("Game")->AddComponent<Vantora::Game>();
  game->SetEnabled(false);
  game->numSolvedPuzzles = 10;
  Vantora::PuzzleFactory::Of(world).UseTemplates([tmpl](const ShardgramTypeDefs::Puzzles::PuzzleData&) {
    return std::shared_ptr<const engine::GameObject>(tmpl, tmpl->Root());
  });
  ShardgramTypeDefs::Puzzles::PuzzleData data;
  data.puzzleUID = r.puzzleUID;
  data.packUID = r.packUID;
  data.playCond = ShardgramTypeDefs::Puzzles::PuzzlePlayConditions::FREE;
  return Vantora::PuzzleFactory::Of(world).Create(*game, data, static_cast<uint8_t>(r.difficulty), false, -1);
}

// Must be called for each new puzzle, since the listeners are added to that puzzle's own events.
void LogSolves(Vantora::Shardgram& puzzle) {
  puzzle.EventOnPuzzleSolve.Add(
      [](const auto& d, bool fast, uint8_t diff) {
        engine::Log::Info("puzzle: solve " + d.packUID + "/" + d.puzzleUID + (fast ? " fast" : "") + " difficulty " +
                          std::to_string(diff));
      },
      &puzzle);
  puzzle.EventOnPuzzleSolveEnd.Add(
      [](const auto& d, bool fast, uint8_t diff) {
        engine::Log::Info("puzzle: solve end " + d.packUID + "/" + d.puzzleUID + (fast ? " fast" : "") +
                          " difficulty " + std::to_string(diff));
      },
      &puzzle);
}

// Everything the puzzle run holds, on the heap: the browser's frame loop calls the frame long after the start's
// own stack frame is gone. Members go in reverse order, the world before the services it uses.
struct QaSession {
  AppOptions options;
  std::unique_ptr<engine::Host> host;
  std::unique_ptr<engine::PrefStore> prefs;
  std::optional<engine::PackagedResources> resources;
  std::optional<Vantora::HouseVideoAdProvider> houseVideo;
  std::optional<engine::World> world;
  engine::Ref<Vantora::PuzzleUI> screen;
  std::function<void(Vantora::Shardgram&)> join;
  std::unique_ptr<engine::AutomationRunner> runner;
  int64_t frames = 0;

  // Nothing while the run goes on; the exit code once it stops.
  std::optional<int> Frame() {
    if (options.frames && frames >= *options.frames) return 0;
    if (options.seconds && world->GetTime().time + 1e-9 >= *options.seconds) return 0;
    if (runner && !runner->Tick()) return runner->ExitCode();
    if (!host->Frame(*world)) return 0;
    ++frames;
    host->WaitForNextFrame();
    return std::nullopt;
  }
};

// Builds the run, or gives the exit code of a start that cannot go on.
std::variant<std::unique_ptr<QaSession>, int> StartPuzzleQa(const AppOptions& options) {
  auto session = std::make_unique<QaSession>();
  QaSession& q = *session;
  q.options = options;
  const QaRequest request = RequestOf(options);

  const auto folders = engine::DataFolders::Resolve(options.dataDir, "vantora");
  engine::HostOptions ho;
  ho.headless = options.headless || !HasDisplay();
  ho.fixedStep = options.fixedStep;
  if (!ho.fixedStep && ho.headless) ho.fixedStep = kHeadlessStep;
  ho.drawOnDemand = !options.script && !options.fixedStep && !options.drawEveryFrame;
  if (options.windowSize) {
    ho.width = options.windowSize->first;
    ho.height = options.windowSize->second;
  }
  std::string hostError;
  q.host = engine::Host::Open(ho, &hostError);
  std::unique_ptr<engine::Host>& host = q.host;
  if (!host) {
    engine::Log::Error("vantora: no rendering context (" + hostError + ")");
    return 1;
  }

  // The player's stored switches (sound, vibration) apply here too.
#ifdef __EMSCRIPTEN__
  // The browser's file system has no shared memory for a write-ahead log (as in App.cpp).
  q.prefs = engine::ReopeningPrefStore::Open(folders.data, engine::SqlitePrefStore::Journal::Delete);
#else
  q.prefs = engine::ReopeningPrefStore::Open(folders.data);
#endif
  const std::unique_ptr<engine::PrefStore>& prefs = q.prefs;
  engine::PackagedResources& resources = q.resources.emplace(engine::PackagedResources::DefaultRoot());
  Vantora::GameContext::Services services;
  services.prefs = prefs.get();
  services.resources = &resources;
  services.persistentDataPath = folders.data;
  services.cacheFolder = folders.cache;
  const ServiceSettings settings = ServiceSettings::Load(folders.data, options);
  if (!settings.contentServer.empty()) services.contentServer = settings.contentServer;
  services.pingAddress = settings.connectivityCheck;
  if (ho.headless) {
    services.picturesFolder = folders.data / "Pictures";
    services.openUrls = false;
  }
  // The hint button's rewarded video is the house video, with the run's ad settings (--ad-fill and the rest).
  Vantora::HouseVideoAdProvider::Options adOptions;
  adOptions.loadSeconds = settings.adLoadSeconds;
  adOptions.fill = Vantora::HouseVideoAdProvider::ParseFill(settings.adFill);
  adOptions.videoSeconds = settings.adVideoSeconds;
  Vantora::HouseVideoAdProvider& houseVideo = q.houseVideo.emplace(adOptions);
  services.ads = &houseVideo;

  engine::World& world = q.world.emplace();
  world.AddSystem<Vantora::GameContext>(std::move(services));
  engine::TweenSystem::Of(world);
  world.AddSystem<engine::AudioSystem>(ho.headless ? engine::AudioSystem::DeviceChoice::Null
                                                   : engine::AudioSystem::DeviceChoice::Auto);
  auto& input = world.AddSystem<engine::PointerInput>();
  input.AddRaycaster(std::make_unique<engine::PhysicsRaycaster>(&engine::MainCameraScreenRay));
  world.AddSystem<engine::KeyInput>();
  world.AddSystem<engine::GamepadInput>();
  world.AddSystem<engine::FocusNavigator>();
  host->Attach(world);
  const Vantora::ConfigManager* config = LoadConfiguration(world, resources);
  BuildPuzzleStage(world, config);

  Vantora::Shardgram* puzzle = CreatePuzzle(world, request, folders.data, resources);
  if (!puzzle) {
    const std::string packaged = Vantora::PackagedAssetsFolder::PathOf(request.packUID);
    std::error_code ec;
    engine::Log::Error("vantora: no puzzle \"" + request.puzzleUID + "\" in the " +
                       (request.packUID == Vantora::MyPictures::PACK_UID
                            ? "imported pictures of " + folders.data.string()
                        : std::filesystem::exists(packaged, ec)
                            ? "packaged bundle \"" + request.packUID + "\" (" + packaged + ")"
                            : "bundle \"" + request.packUID + "\" from the cache or the content server"));
    return 1;
  }
  // The in-puzzle screen over it, in the run's language; leaving the puzzle plays it again, as there is no
  // gallery here.
  if (!options.lang.empty()) Vantora::SystemLanguage::SetOverride(world, options.lang);
  Vantora::Game* game = Vantora::Game::Instance();
  q.screen = engine::Ref<Vantora::PuzzleUI>(PuzzleQaInterface::Build(world, *game, &houseVideo));
  engine::Ref<Vantora::PuzzleUI>& screen = q.screen;
  std::function<void(Vantora::Shardgram&)>& join = q.join;
  join = [&screen](Vantora::Shardgram& p) {
    LogSolves(p);
    if (Vantora::PuzzleUI* s = screen.Get()) PuzzleQaInterface::Attach(*s, p);
  };
  join(*puzzle);
  if (auto* scene = Vantora::UIManager::Exist()
                        ? dynamic_cast<QaMainScene*>(Vantora::UIManager::Instance()->MainScene.Get())
                        : nullptr) {
    const QaRequest again = request;
    scene->restart = [&world, game, again, &join] {
      if (engine::Component* old = game->CurrentShardgram.Get()) world.Destroy(old->Owner());
      ShardgramTypeDefs::Puzzles::PuzzleData data;
      data.puzzleUID = again.puzzleUID;
      data.packUID = again.packUID;
      data.playCond = ShardgramTypeDefs::Puzzles::PuzzlePlayConditions::FREE;
      if (Vantora::Shardgram* next =
              Vantora::PuzzleFactory::Of(world).Create(*game, data, static_cast<uint8_t>(again.difficulty), false, -1))
        join(*next);
    };
  }

  std::unique_ptr<engine::AutomationRunner>& runner = q.runner;
  if (options.script) {
    runner = std::make_unique<engine::AutomationRunner>(world);
    Vantora::SolvePuzzleStep::Register(*runner);
    auto& ctx = runner->Context();
    ctx.outputDir = options.screenshotDir.value_or(folders.data / "screenshots");
    engine::Host* h = host.get();
    ctx.pointer = [h](const engine::Vec2& pixel, bool pressed) { h->InjectPointer(pixel, pressed); };
    ctx.back = [h] { h->InjectBack(); };
    ctx.screenshot = [h](const std::filesystem::path& path) { return h->Screenshot(path.string()); };
    ctx.worldToScreen = [](engine::World& w, const engine::Vec3& p) -> std::optional<engine::Vec3> {
      const engine::Camera* camera = engine::Camera::Main(w);
      if (!camera) return std::nullopt;
      return camera->WorldToScreenPoint(p);
    };
    if (!runner->LoadFile(*options.script)) {
      for (const auto& e : runner->Errors()) engine::Log::Error("automation: " + e);
      return 2;
    }
  }

  return session;
}

}  // namespace

std::optional<int> RunPuzzleQaEntry(const AppOptions& options) {
  if (!options.puzzle) return std::nullopt;
  auto started = StartPuzzleQa(options);
  if (const int* code = std::get_if<int>(&started)) return *code;
  std::shared_ptr<QaSession> session = std::move(std::get<std::unique_ptr<QaSession>>(started));
  return engine::RunFrameLoop([session] { return session->Frame(); });
}

}  // namespace vantora_app
