#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/AppContext.h"
#include "app/ServiceSettings.h"
#include "app/StartupScene.h"
#include "app/WindowPlacementStore.h"
#include "app/UiShowcase.h"
#include "app/WindowIconFile.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/MainCameraProjection.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/PackagedResources.h"
#include "engine/storage/ReopeningPrefStore.h"
#include "game/platform/DesktopAttributionService.h"
#include "game/platform/DesktopNotificationsPlatform.h"
#include "game/platform/HouseVideoAdProvider.h"
#include "game/platform/NotificationSchedule.h"

namespace vantora_app {
namespace {

constexpr const char* kAppName = "vantora";
constexpr float kHeadlessStep = 1.f / 60.f;
// The desktop entry's name, which the shell matches the window to.
constexpr const char* kAppId = "com.tallowbrook.vantora";

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Sends the log to a file in the data folder as well as to stderr, for as long as it lives.
class FileLog {
 public:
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
  ctx.screenshot = [host](const std::filesystem::path& path) { return host->Screenshot(path.string()); };
}

}  // namespace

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
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  out << schedule->Describe(now.time_since_epoch().count());
  return out ? 0 : 1;
}

int RunGame(const AppOptions& options) {
  AppContext context;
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
  if (Vantora::SafeAreaInsets insets;
      !options.safeArea.empty() && Vantora::SafeAreaSimulation::Parse(options.safeArea, insets))
    context.safeAreaInsets = insets;
  context.contentServer = options.contentServer.value_or("");
  if (!context.folders.EnsureData()) return 1;
  context.folders.EnsureCache();
  context.folders.EnsureState();
  FileLog fileLog(context.folders.state / "vantora.log");
  UseTempFolder(context.folders);
  engine::Log::Info("vantora: data folder " + context.folders.data.string());
  // Every launch scatters differently; --seed repeats a run (scripts and tests pass it).
  const uint32_t seed = options.seed.value_or(engine::Random::ClockSeed());
  engine::Random::Seed(seed);
  engine::Log::Info("vantora: random seed " + std::to_string(seed));

  std::optional<std::filesystem::path> script = options.script;
  std::filesystem::path outputDir = options.screenshotDir.value_or(context.folders.data / "screenshots");
  if (options.demo) {
    script = FindDemoScript();
    if (!script) {
      engine::Log::Error("vantora: the demo script content/scripts/demo.json is missing");
      return 2;
    }
    if (!options.screenshotDir) outputDir = context.folders.data / "demo";
  }

  auto prefs = engine::ReopeningPrefStore::Open(context.folders.data);
  context.prefs = prefs.get();
  engine::PackagedResources resources(engine::PackagedResources::DefaultRoot());
  context.resources = &resources;

  bool headless = options.headless;
  if (headless || !HasDisplay()) NoDriverCacheOutsideTheRun();
  std::unique_ptr<engine::Host> host = OpenHost(headless, options, *prefs);
  context.host = host.get();
  context.headless = headless;

  // Headless runs are scripted or tests: they record the schedule but start no desktop timers.
  Vantora::DesktopNotificationsPlatform::Options notificationOptions;
  notificationOptions.dataFolder = context.folders.data;
  notificationOptions.deliver = !headless;
  Vantora::DesktopNotificationsPlatform notifications(std::move(notificationOptions));
  context.notifications = &notifications;

  const ServiceSettings settings = ServiceSettings::Load(context.folders.data, options);
  context.settings = &settings;
  Vantora::DesktopAttributionService::Options analyticsOptions;
  if (const auto* sqlite = dynamic_cast<const engine::SqlitePrefStore*>(prefs.get()))
    analyticsOptions.databaseFile = sqlite->FilePath();
  analyticsOptions.collectorUrl = settings.collectorUrl;
  analyticsOptions.developerKey = settings.developerKey;
  analyticsOptions.queueLimit = settings.analyticsQueueLimit;
  Vantora::DesktopAttributionService attribution(std::move(analyticsOptions), *prefs);
  context.attribution = &attribution;
  Vantora::HouseVideoAdProvider::Options adOptions;
  adOptions.loadSeconds = settings.adLoadSeconds;
  adOptions.fill = Vantora::HouseVideoAdProvider::ParseFill(settings.adFill);
  adOptions.videoSeconds = settings.adVideoSeconds;
  Vantora::HouseVideoAdProvider houseVideo(adOptions);
  context.ads = &houseVideo;
  const float step = options.fixedStep.value_or(kHeadlessStep);

  engine::World world;
  // Fixed steps make scripted runs repeatable only if background loads land on the same frame every time.
  if (headless || options.fixedStep) world.Routines().SetBlockOnAsync(true);
  auto& input = world.AddSystem<engine::PointerInput>();
  input.AddRaycaster(engine::PhysicsRaycaster::ForMainCamera());
  if (host) host->Attach(world);

  std::unique_ptr<engine::AutomationRunner> runner;
  if (script) {
    runner = std::make_unique<engine::AutomationRunner>(world);
    WireAutomation(*runner, host.get(), outputDir);
    context.automation = runner.get();
  }

  if (options.uiShowcase) {
    BuildUiShowcase(world, resources);
  } else {
    BuildStartupScene(world, context);
  }

  if (runner) {
    if (!runner->LoadFile(*script)) {
      for (const auto& e : runner->Errors()) engine::Log::Error("automation: " + e);
      return 2;
    }
    engine::Log::Info("automation: running " + script->string() + " (" + std::to_string(runner->StepCount()) +
                      " steps), output in " + outputDir.string());
  }

  int exitCode = 0;
  int64_t frames = 0;
  while (true) {
    if (options.frames && frames >= *options.frames) break;
    if (options.seconds && world.GetTime().time + 1e-9 >= *options.seconds) break;
    // The script acts before the host reads events, so what it injects is this frame's input.
    if (runner && !runner->Tick()) {
      exitCode = runner->ExitCode();
      break;
    }
    if (host) {
      if (!host->Frame(world)) break;
    } else {
      world.Step(step);
    }
    ++frames;
    if (host) host->WaitForNextFrame();
  }
  if (host) {
    if (const auto placement = host->Placement()) WindowPlacementStore::Save(*prefs, *placement);
  }
  // Closing the game is leaving it: what a phone does on going to the background happens now.
  world.SendPause(true);
  engine::Log::Info("vantora: ran " + std::to_string(frames) + " frames, exit code " + std::to_string(exitCode));
  if (host) engine::Log::Info("vantora: drew " + std::to_string(host->FramesDrawn()) + " frames");
  if (options.demo) std::printf("demo: screenshots in %s\n", outputDir.c_str());
  return exitCode;
}

}  // namespace vantora_app
