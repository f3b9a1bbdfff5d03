// Remote content over loopback, against tools/contentserver on a free port:
//   - download + verify + cache + register of the largest bundle the build made, with and without transport
//     compression, next to the curl command fetching the same file (its process start included);
//   - the start-up cache pass for 10 cached packs (10 text-manifest requests, 10 verified cache reads) next to
//     the same catalogue with nothing cached.
// Needs the content target built (build/<preset>/content/server).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleWebRequest.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/content/ConfigManager.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/GameContext.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/ContentServerProcess.h"

namespace {

namespace fs = std::filesystem;
// Doubles as the root folder handed to the content server, so a file under kBundles is fetched as
// /AssetBundles/iOS/<name>.
const fs::path kLayout = fs::path(VANTORA_BINARY_DIR) / "content" / "server";
const fs::path kBundles = kLayout / "AssetBundles" / "iOS";

// Picks the bundle both download benchmarks fetch, so their rows are about the same file. Returns
// an empty path when the folder is missing or holds no candidate; callers test for that before
// starting a server.
fs::path Largest() {
  fs::path best;
  uintmax_t size = 0;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder end the loop instead of throwing.
  for (fs::directory_iterator it(kBundles, ec), end; !ec && it != end; it.increment(ec)) {
    // Neither the text manifests nor the extensionless file that shares the folder's name may win.
    if (it->path().extension() == ".manifest" || it->path().filename() == "iOS") continue;
    // Strictly greater, so a zero-length file is never chosen and the first of two equal sizes
    // stays.
    if (it->file_size() > size) size = it->file_size(), best = it->path();
  }
  return best;
}

// Polls without stepping a world, so it suits only operations that finish by themselves; one that
// needed World::Step would hang here. The sleep adds at least 100 microseconds of granularity to a
// measured download.
void Wait(const engine::AsyncOperation& op) {
  while (!op.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void BM_DownloadVerifyRegister(benchmark::State& state) {
  const fs::path file = Largest();
  if (file.empty()) return state.SkipWithError("no built server layout");
  net_test::ContentServerProcess server({kLayout, {}, 0, false});
  if (!server.Running()) return state.SkipWithError("the content server did not start");
  std::string error;
  const auto read = engine::BundleFile::ReadAll(file.string(), error);
  if (!read) return state.SkipWithError(error.c_str());
  // This copy supplies the version the request must match and the uncompressed size used for the
  // throughput.
  const std::vector<uint8_t> bytes(read->Span().begin(), read->Span().end());
  const engine::Hash128 version = *engine::BundleFile::VersionOf(bytes);
  const std::string name = file.filename().string();
  storage_test::TempDir cacheDir;
  engine::World world;
  auto* registry = world.CreateObject("Registry")->AddComponent<Vantora::StreamingAssetsHandler>();
  engine::HttpClient client;
  engine::HttpRequest request = engine::HttpRequest::Get(server.Url() + "/AssetBundles/iOS/" + name);
  // Arg 0 asks for the plain file, Arg 1 allows compression in transport.
  request.acceptCompressed = state.range(0) != 0;
  uint64_t wire = 0;
  for (auto _ : state) {
    // Emptying the cache and the registry is untimed. Without it, the entry stored by one
    // iteration would still be there for the next, which could then skip the download.
    state.PauseTiming();
    fs::remove_all(cacheDir.path() / "bundles");
    registry->LoadedBundles.clear();
    state.ResumeTiming();
    auto req =
        engine::BundleWebRequest::Get(client, request, name, version, engine::BundleCache(cacheDir.path() / "bundles"));
    Wait(*req);
    auto bundle = req->Bundle();
    if (!bundle) return state.SkipWithError(req->Error().c_str());
    registry->AddBundle(name, bundle);
    // Overwritten on each pass, so the counter shows the last download; set against file_MB it
    // shows what compression saved.
    wire = req->DownloadedBytes();
  }
  // Counts uncompressed bytes in both variants, so the rates compare delivered content rather than
  // traffic.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["wire_MB"] = static_cast<double>(wire) / 1e6;
  state.SetLabel(name + (request.acceptCompressed ? " gzip in transport" : " identity"));
}
// Wall time is needed because the main thread mostly sleeps in Wait, and its CPU time would leave
// out the transfer.
BENCHMARK(BM_DownloadVerifyRegister)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlCommand(benchmark::State& state) {
  const fs::path file = Largest();
  if (file.empty()) return state.SkipWithError("no built server layout");
  net_test::ContentServerProcess server({kLayout, {}, 0, false});
  if (!server.Running()) return state.SkipWithError("the content server did not start");
  // With -f an HTTP error gives a non-zero exit code, which the loop turns into a failed row. The
  // body goes to /dev/null, so this side neither verifies nor stores anything.
  const std::string cmd = std::string("curl -sf ") + (state.range(0) ? "--compressed " : "") + "-o /dev/null " +
                          server.Url() + "/AssetBundles/iOS/" + file.filename().string();
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) return state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
  state.SetLabel(file.filename().string() + (state.range(0) ? " --compressed" : " identity"));
}
BENCHMARK(BM_CurlCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten packs named pack_c0..pack_c9, each a copy of the largest pack bundle, on the server with text manifests.
struct CachedPacks {
  // The folder the server publishes; data becomes the game's persistent data path, and packaged is
  // left empty.
  storage_test::TempDir root;
  storage_test::TempDir data;
  storage_test::TempDir packaged;
  std::vector<std::string> names;
  // Needs pack_0 to exist, which the benchmark checks before constructing this.
  CachedPacks(int count, bool cached) {
    std::string error;
    const auto read = engine::BundleFile::ReadAll((kBundles / "pack_0").string(), error);
    const std::vector<uint8_t> bytes =
        read ? std::vector<uint8_t>(read->Span().begin(), read->Span().end()) : std::vector<uint8_t>{};
    // One version serves all the packs, as their bytes are identical.
    const engine::Hash128 version = *engine::BundleFile::VersionOf(bytes);
    const fs::path dir = root.path() / "AssetBundles" / "iOS";
    for (int i = 0; i < count; ++i) {
      const std::string name = "pack_c" + std::to_string(i);
      names.push_back(name);
      storage_test::WriteFile(dir / name, std::string(bytes.begin(), bytes.end()));
      // Five filler lines put the hash on the sixth line. It is the same version the cache entry
      // is stored under, so manifest and cache agree.
      storage_test::WriteFile(dir / (name + ".manifest"), "a\nb\nc\nd\ne\nHash: " + version.ToHex() + "\n");
      if (cached) engine::BundleCache(data.path() / "cache" / "bundles").Store(name, version, bytes, error);
    }
  }
};

void BM_StartupCachePass(benchmark::State& state) {
  if (!fs::exists(kBundles / "pack_0")) return state.SkipWithError("no built server layout");
  // Built once, so the server and data folders are shared by all iterations, while each iteration
  // gets a new world.
  CachedPacks packs(10, state.range(0) != 0);
  net_test::ContentServerProcess server({packs.root.path(), {}, 0, false});
  if (!server.Running()) return state.SkipWithError("the content server did not start");
  engine::MemoryPrefStore prefs;
  Vantora::FakeApplicationServices application;
  // Matches the AssetBundles/iOS folder the packs were written to.
  application.platform = "iOS";
  engine::ScopedLogCapture quiet;
  size_t registered = 0;
  for (auto _ : state) {
    // Building the world and its catalogue is untimed; the clock covers only the initialisation
    // routine.
    state.PauseTiming();
    {
      engine::World world;
      Vantora::PackagedAssetsFolder::Set(world, packs.packaged.path());
      Vantora::GameContext::Services services;
      services.prefs = &prefs;
      services.application = &application;
      services.persistentDataPath = packs.data.path();
      services.contentServer = server.Url();
      world.AddSystem<Vantora::GameContext>(services);
      auto* config = world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
      for (const auto& name : packs.names) {
        auto pack = std::make_shared<ShardgramTypeDefs::Puzzles::PackInfo>();
        // The pack's identifier equals its bundle's file name on the server, which ties the
        // catalogue to the files.
        pack->packUID = name;
        config->PackInfos.Add(name, pack);
      }
      auto* assets = world.CreateObject("AssetsManager")->AddComponent<Vantora::AssetsManager>();
      state.ResumeTiming();
      engine::RoutineHandle init = assets->StartRoutine(assets->InitializeCoroutine());
      while (init.IsRunning()) {
        // The routine advances through world steps. Each step passes 1/60 s of game time but
        // sleeps only about 100 microseconds, so the measurement isn't held to a 60 Hz frame rate.
        world.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      // Stops the clock before the scope closes, which keeps the world's destruction out of the
      // result. The count must be read here, while the world still owns the manager.
      state.PauseTiming();
      registered = assets->StreamingAssetsHandler->LoadedBundles.size();
    }
    state.ResumeTiming();
  }
  state.counters["registered"] = static_cast<double>(registered);
  state.SetLabel(state.range(0) ? "10 packs cached" : "10 packs, none cached");
}
BENCHMARK(BM_StartupCachePass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
