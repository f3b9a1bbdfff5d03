#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <variant>

#include "app/AppContext.h"
#include "app/AppStartupScene.h"
#include "app/ServiceSettings.h"
#include "app/UiShowcase.h"
#include "app/WindowIconFile.h"
#include "app/WindowPlacementStore.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/MainCameraProjection.h"
#include "engine/core/World.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/Host.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/PackagedResources.h"
#include "engine/storage/PersistentStorage.h"
#include "engine/storage/ReopeningPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "engine/ui/FocusNavigator.h"
#include "game/core/DroppedPictures.h"
#include "game/platform/DesktopAttributionService.h"
#include "game/platform/DesktopNotificationsPlatform.h"
#include "game/platform/HouseVideoAdProvider.h"
#include "game/platform/NotificationSchedule.h"
#include "game/ui/my_pictures/MyPicturesFlow.h"

namespace vantora_app {
namespace {

constexpr const char* kAppName = "vantora";
constexpr float kHeadlessStep = 1.f / 60.f;
// The desktop entry's name, which the shell matches the window to.
constexpr const char* kAppId = "com.tallowbrook.vantora";

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Sends the log to a file in the data folder as well as to stderr, for as long as it lives.
class FileLog {
 public:
  // The sink is shared with the log, and this object keeps its own reference so the destructor can
  // remove the same sink. When the file cannot be opened the reference is dropped, which leaves
  // the destructor nothing to do.
  explicit FileLog(const std::filesystem::path& path) : sink_(std::make_shared<engine::FileLogSink>(path.string())) {
    if (sink_->IsOpen()) {
      engine::Log::AddSink(sink_);
    } else {
      engine::Log::Warning("vantora: cannot write the log file " + path.string());
      sink_.reset();
    }
  }
  ~FileLog() {
    if (sink_) engine::Log::RemoveSink(sink_);
  }
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

 private:
  std::shared_ptr<engine::FileLogSink> sink_;
};

// Temporary files of the process and its libraries go into the data folder too.
void UseTempFolder(const engine::DataFolders& folders) {
  // TMPDIR is changed only once the folder exists; on failure the process keeps the value it had.
  // The final 1 in setenv replaces a value inherited from the environment.
  const auto tmp = folders.data / "tmp";
  std::error_code ec;
  std::filesystem::create_directories(tmp, ec);
  if (ec) {
    engine::Log::Warning("vantora: cannot create " + tmp.string() + ": " + ec.message());
    return;
  }
  setenv("TMPDIR", tmp.c_str(), 1);
}

// The GL driver keeps compiled shaders under the user's cache folder: a headless run (scripted, a test) keeps
// none, unless the environment already says where they go. (A cache of the driver's own inside the data
// folder kept its threads alive past the run's end, which the leak checker of the sanitizer builds trips on.)
void NoDriverCacheOutsideTheRun() {
  if (std::getenv("MESA_SHADER_CACHE_DIR") || std::getenv("MESA_SHADER_CACHE_DISABLE")) return;
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

// The packaged copy only: the shipped binary carries no path of the tree it was built in.
std::optional<std::filesystem::path> FindDemoScript() {
  const std::filesystem::path p = engine::PackagedResources::DefaultRoot() / "scripts" / "demo.json";
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

std::unique_ptr<engine::Host> OpenHost(bool& headless, const AppOptions& options, const engine::PrefStore& prefs) {
  if (!headless && !HasDisplay()) {
    engine::Log::Info("vantora: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
    headless = true;
  }
  engine::HostOptions ho;
  ho.headless = headless;
  ho.appId = kAppId;
  ho.fixedStep = options.fixedStep;
  if (options.windowSize) {
    ho.width = options.windowSize->first;
    ho.height = options.windowSize->second;
  }
  if (!ho.fixedStep && headless) ho.fixedStep = kHeadlessStep;
  // A script sees every frame drawn, and a fixed step means a step per frame.
  ho.drawOnDemand = !options.script && !options.demo && !options.fixedStep && !options.drawEveryFrame;
  // The headless size stays the reference one, so screenshots do not depend on the last window; a size
  // asked for on the command line wins over the remembered one.
  if (!headless && !options.windowSize) {
    if (const auto placement = WindowPlacementStore::Load(prefs))
      WindowPlacementStore::Apply(*placement, ho);
    else
      ho.fullscreenOnSmallDisplay = true;  // a phone's first start fills its screen
  }
  std::string error;
  auto host = engine::Host::Open(ho, &error);
  if (!host && !headless) {
    engine::Log::Warning("vantora: cannot open a window (" + error + "); running headless");
    headless = true;
    ho = engine::HostOptions{};
    ho.headless = true;
    ho.fixedStep = options.fixedStep.value_or(kHeadlessStep);
    host = engine::Host::Open(ho, &error);
  }
  if (!host) engine::Log::Error("vantora: no rendering context (" + error + "); running without rendering");
  if (host && !headless) {
    if (auto icon = LoadWindowIcon(engine::PackagedResources::DefaultRoot() / "window_icon.png")) host->SetIcon(*icon);
  }
  return host;
}

void WireAutomation(engine::AutomationRunner& runner, engine::Host* host, const std::filesystem::path& outputDir) {
  auto& ctx = runner.Context();
  ctx.outputDir = outputDir;
  ctx.worldToScreen = &engine::MainCameraWorldToScreen;
  if (!host) return;
  // Through the host, so scripted input is the same input a player gives, seen by every reader.
  ctx.pointer = [host](const engine::Vec2& pixel, bool pressed) { host->InjectPointer(pixel, pressed); };
  ctx.back = [host] { host->InjectBack(); };
  ctx.key = [host](engine::Key key, bool down, bool shift) { host->InjectKey(key, down, shift); };
  ctx.finger = [host](const engine::Vec2& pixel, int phase) {
    host->InjectFinger(pixel, phase == 0   ? engine::Host::FingerPhase::Down
                              : phase == 2 ? engine::Host::FingerPhase::Up
                                           : engine::Host::FingerPhase::Move);
  };
  ctx.plugGamepad = [host](bool plugged) { return host->PlugVirtualGamepad(plugged); };
  ctx.gamepadButton = [host](engine::GamepadButton b, bool down) { host->SetVirtualGamepadButton(b, down); };
  ctx.gamepadStick = [host](const engine::Vec2& v) { host->SetVirtualGamepadStick(v); };
  ctx.screenshot = [host](const std::filesystem::path& path) { return host->Screenshot(path.string()); };
}

}  // namespace

// Opens the store read-only. Errors go to stderr, so `out` carries nothing but the JSON, and a
// failed write turns the exit code into 1.
int DumpPrefs(const AppOptions& options, std::ostream& out) {
  const auto folders = engine::DataFolders::Resolve(options.dataDir, kAppName);
  std::string error;
  auto prefs = engine::SqlitePrefStore::OpenReadOnly(folders.data, error);
  if (!prefs) {
    std::cerr << "vantora: prefs dump: nothing to read (" << error << ")\n";
    return 1;
  }
  out << prefs->Dump().dump(2) << "\n";
  return out ? 0 : 1;
}

int PrintNotifications(const AppOptions& options, std::ostream& out) {
  const auto folders = engine::DataFolders::Resolve(options.dataDir, kAppName);
  std::string error;
  const auto schedule =
      Vantora::NotificationSchedule::Read(folders.data / Vantora::NotificationSchedule::kFileName, error);
  if (!schedule) {
    std::fprintf(stderr, "vantora: %s\n", error.c_str());
    return 1;
  }
  // Rounded down to whole seconds: a clock at 100.9 s since the epoch is passed on as 100.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  out << schedule->Describe(now.time_since_epoch().count());
  return out ? 0 : 1;
}

namespace {

// Everything one run of the game holds, on the heap: the browser's frame loop calls the frame long after
// RunGame's own frame is gone. Members are destroyed in reverse order, the world before the services it uses.
struct GameSession {
  AppOptions options;
  AppContext context;
  std::optional<FileLog> fileLog;
  std::optional<std::filesystem::path> script;
  std::filesystem::path outputDir;
  std::unique_ptr<engine::PrefStore> prefs;
  std::optional<engine::PackagedResources> resources;
  std::unique_ptr<engine::Host> host;
  std::optional<Vantora::DesktopNotificationsPlatform> notifications;
  std::optional<ServiceSettings> settings;
  std::optional<Vantora::DesktopAttributionService> attribution;
  std::optional<Vantora::HouseVideoAdProvider> houseVideo;
  float step = kHeadlessStep;
  std::optional<engine::World> world;
  std::unique_ptr<engine::AutomationRunner> runner;
  std::optional<Vantora::DroppedPictures> dropped;
  int64_t frames = 0;

  // Nothing while the game goes on; the exit code once it stops.
  std::optional<int> Frame() {
    if (options.frames && frames >= *options.frames) return Finish(0);
    if (options.seconds && world->GetTime().time + 1e-9 >= *options.seconds) return Finish(0);
    // The script acts before the host reads events, so what it injects is this frame's input.
    if (runner && !runner->Tick()) return Finish(runner->ExitCode());
    if (host) {
      if (!host->Frame(*world)) return Finish(0);
      for (const std::string& file : host->TakeDroppedFiles())
        if (!Vantora::MyPicturesFlow::TakeDrop(*world, file)) dropped->Add(file);
      for (const auto& [file, result] : dropped->TakeFinished()) Vantora::DroppedPictures::Log(file, result);
    } else {
      world->Step(step);
    }
    ++frames;
    if (host) host->WaitForNextFrame();
    return std::nullopt;
  }

  int Finish(int exitCode) {
    if (host) {
      if (const auto placement = host->Placement()) WindowPlacementStore::Save(*prefs, *placement);
    }
    // Closing the game is leaving it: what a phone does on going to the background happens now.
    world->SendPause(true);
    engine::Log::Info("vantora: ran " + std::to_string(frames) + " frames, exit code " + std::to_string(exitCode));
    if (host) engine::Log::Info("vantora: drew " + std::to_string(host->FramesDrawn()) + " frames");
    if (options.demo) std::printf("demo: screenshots in %s\n", outputDir.c_str());
    return exitCode;
  }
};

// Builds the session, or gives the exit code of a start that cannot go on.
std::variant<std::unique_ptr<GameSession>, int> StartGame(const AppOptions& options) {
  auto session = std::make_unique<GameSession>();
  GameSession& g = *session;
  g.options = options;
  AppContext& context = g.context;
  context.folders = engine::DataFolders::Resolve(options.dataDir, kAppName);
  if (options.demo && !options.dataDir) {
    // The demo plays a new player from the terms on; it never touches the real player's progress.
    context.folders.data /= "demo-player";
    std::error_code ignored;
    std::filesystem::remove_all(context.folders.data, ignored);
    // Its log and caches too: a demo run writes nothing outside its own folder.
    context.folders.state = context.folders.data;
    context.folders.cache = context.folders.data / "cache";
  }
  context.lang = options.lang;
  context.reducedMotion = options.reducedMotion;
  if (Vantora::SafeAreaInsets insets;
      !options.safeArea.empty() && Vantora::SafeAreaSimulation::Parse(options.safeArea, insets))
    context.safeAreaInsets = insets;
  context.contentServer = options.contentServer.value_or("");
  context.chosenPicture = options.chosenPicture;
  if (!context.folders.EnsureData()) return 1;
  context.folders.EnsureCache();
  context.folders.EnsureState();
  g.fileLog.emplace(context.folders.state / "vantora.log");
  UseTempFolder(context.folders);
  engine::Log::Info("vantora: data folder " + context.folders.data.string());
  // Every launch scatters differently; --seed repeats a run (scripts and tests pass it).
  const uint32_t seed = options.seed.value_or(engine::Random::ClockSeed());
  engine::Random::Seed(seed);
  engine::Log::Info("vantora: random seed " + std::to_string(seed));

  g.script = options.script;
  g.outputDir = options.screenshotDir.value_or(context.folders.data / "screenshots");
  if (options.demo) {
    g.script = FindDemoScript();
    if (!g.script) {
      engine::Log::Error("vantora: the demo script content/scripts/demo.json is missing");
      return 2;
    }
    if (!options.screenshotDir) g.outputDir = context.folders.data / "demo";
  }

#ifdef __EMSCRIPTEN__
  // The browser's file system has no shared memory for a write-ahead log; a plain journal is as safe there.
  g.prefs = engine::ReopeningPrefStore::Open(context.folders.data, engine::SqlitePrefStore::Journal::Delete);
  if (!engine::PersistentStorage::Available())
    engine::Log::Warning("vantora: the browser keeps no data for this page; progress lasts until it closes");
#else
  g.prefs = engine::ReopeningPrefStore::Open(context.folders.data);
#endif
  context.prefs = g.prefs.get();
  g.resources.emplace(engine::PackagedResources::DefaultRoot());
  context.resources = &*g.resources;

  bool headless = options.headless;
  if (headless || !HasDisplay()) NoDriverCacheOutsideTheRun();
  g.host = OpenHost(headless, options, *g.prefs);
  context.host = g.host.get();
  context.headless = headless;

  // Headless runs are scripted or tests: they record the schedule but start no desktop timers.
  Vantora::DesktopNotificationsPlatform::Options notificationOptions;
  notificationOptions.dataFolder = context.folders.data;
#ifdef __EMSCRIPTEN__
  notificationOptions.deliver = false;  // a page cannot notify once it is closed: the schedule is recorded only
#else
  notificationOptions.deliver = !headless;
#endif
  g.notifications.emplace(std::move(notificationOptions));
  context.notifications = &*g.notifications;

  g.settings.emplace(ServiceSettings::Load(context.folders.data, options));
  const ServiceSettings& settings = *g.settings;
  context.settings = &settings;
  Vantora::DesktopAttributionService::Options analyticsOptions;
  if (const auto* sqlite = dynamic_cast<const engine::SqlitePrefStore*>(g.prefs.get()))
    analyticsOptions.databaseFile = sqlite->FilePath();
  analyticsOptions.collectorUrl = settings.collectorUrl;
  analyticsOptions.developerKey = settings.developerKey;
  analyticsOptions.queueLimit = settings.analyticsQueueLimit;
  g.attribution.emplace(std::move(analyticsOptions), *g.prefs);
  context.attribution = &*g.attribution;
  Vantora::HouseVideoAdProvider::Options adOptions;
  adOptions.loadSeconds = settings.adLoadSeconds;
  adOptions.fill = Vantora::HouseVideoAdProvider::ParseFill(settings.adFill);
  adOptions.videoSeconds = settings.adVideoSeconds;
  g.houseVideo.emplace(adOptions);
  context.ads = &*g.houseVideo;
  g.step = options.fixedStep.value_or(kHeadlessStep);

  engine::World& world = g.world.emplace();
#ifndef __EMSCRIPTEN__
  // Fixed steps make scripted runs repeatable only if background loads land on the same frame every time.
  // (Not in the browser: a fetch finishes only once the frame gives the page back.)
  if (headless || options.fixedStep) world.Routines().SetBlockOnAsync(true);
#endif
  auto& input = world.AddSystem<engine::PointerInput>();
  input.AddRaycaster(engine::PhysicsRaycaster::ForMainCamera());
  world.AddSystem<engine::KeyInput>();
  world.AddSystem<engine::GamepadInput>();
  world.AddSystem<engine::FocusNavigator>();
  if (g.host) g.host->Attach(world);

  if (g.script) {
    g.runner = std::make_unique<engine::AutomationRunner>(world);
    WireAutomation(*g.runner, g.host.get(), g.outputDir);
    context.automation = g.runner.get();
  }

  if (options.uiShowcase) {
    BuildUiShowcase(world, *g.resources);
  } else {
    BuildStartupScene(world, context);
  }

  if (g.runner) {
    if (!g.runner->LoadFile(*g.script)) {
      for (const auto& e : g.runner->Errors()) engine::Log::Error("automation: " + e);
      return 2;
    }
    engine::Log::Info("automation: running " + g.script->string() + " (" + std::to_string(g.runner->StepCount()) +
                      " steps), output in " + g.outputDir.string());
  }
  g.dropped.emplace(context.folders.data);
  return session;
}

}  // namespace

int RunGame(const AppOptions& options) {
  auto started = StartGame(options);
  if (const int* code = std::get_if<int>(&started)) return *code;
  std::shared_ptr<GameSession> session = std::move(std::get<std::unique_ptr<GameSession>>(started));
  return engine::RunFrameLoop([session] { return session->Frame(); });
}

}  // namespace vantora_app
