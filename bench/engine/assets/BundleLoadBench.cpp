// Loads every packaged bundle the build made and creates every puzzle template once, as the game does over a
// session. Reports time, and the peak memory above the process before loading next to the bundles' size.
// Needs the content target built (build/<preset>/content/packaged); VANTORA_PACKAGED_DIR points elsewhere.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleLoadOperation.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "tests/tools/bundler/PuzzleStandIns.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> PackagedBundles() {
  std::vector<fs::path> files;
  const char* env = std::getenv("VANTORA_PACKAGED_DIR");
  const fs::path dir = env ? fs::path(env) : fs::path(VANTORA_BINARY_DIR) / "content" / "packaged";
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
double StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
  return 0;
}

// Resets the peak so VmHWM measures from here.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

size_t LoadAndCreateAll(const std::vector<fs::path>& files, size_t& templates) {
  engine::World world;
  size_t bytes = 0;
  std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
  for (const fs::path& f : files) {
    auto bundle = engine::AssetBundle::LoadFromFile(f.string());
    if (!bundle) continue;
    bytes += bundle->FileSize();
    for (const std::string& name : bundle->GetAllAssetNames()) {
      if (name.size() < 5 || name.compare(name.size() - 4, 4, "_Obj") != 0) continue;
      if (auto tmpl = bundle->LoadAsset<engine::ObjectTemplate>(name)) {
        world.DestroyImmediate(world.Instantiate(*tmpl->Root()));
        ++templates;
      }
    }
    bundles.push_back(std::move(bundle));
  }
  return bytes;
}

void BM_LoadPackagedBundlesAndCreateEveryPuzzle(benchmark::State& state) {
  puzzle_standins::Register();
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  const auto files = PackagedBundles();
  if (files.empty()) {
    state.SkipWithError("no packaged bundles; build the content target first");
    return;
  }
  size_t templates = 0, bytes = 0;
  double peakAboveKb = 0;
  for (auto _ : state) {
    templates = 0;
    ResetPeak();
    const double before = StatusKb("VmRSS");
    bytes = LoadAndCreateAll(files, templates);
    peakAboveKb = std::max(peakAboveKb, StatusKb("VmHWM") - before);
  }
  state.counters["bundles"] = static_cast<double>(files.size());
  state.counters["templates"] = static_cast<double>(templates);
  state.counters["bundle_MB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["peak_above_MB"] = peakAboveKb / 1024;
  state.counters["peak_over_size"] = peakAboveKb * 1024 / static_cast<double>(bytes);
}
BENCHMARK(BM_LoadPackagedBundlesAndCreateEveryPuzzle)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading alone, one bundle at a time: the peak above the process before the load next to the file's size,
// the worst bundle and all of them together, with every mesh, texture and material built once as well.
void BM_PeakOfLoadingEachPackagedBundle(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  const auto files = PackagedBundles();
  if (files.empty()) {
    state.SkipWithError("no packaged bundles; build the content target first");
    return;
  }
  // The largest figures over the iterations: a later one may reuse memory the allocator kept from the first.
  double worst = 0, total = 0;
  for (auto _ : state) {
    double peakSumKb = 0, bytes = 0;
    for (const fs::path& f : files) {
      ResetPeak();
      const double before = StatusKb("VmRSS");
      auto bundle = engine::AssetBundle::LoadFromFile(f.string());
      if (!bundle) continue;
      for (const std::string& name : bundle->GetAllAssetNames())
        for (const std::string& type : bundle->TypesOf(name)) {
          if (type == "Mesh") benchmark::DoNotOptimize(bundle->LoadAsset<engine::Mesh>(name));
          if (type == "Texture2D") benchmark::DoNotOptimize(bundle->LoadAsset<engine::Texture2D>(name));
          if (type == "Material") benchmark::DoNotOptimize(bundle->LoadAsset<engine::Material>(name));
        }
      const double peakKb = StatusKb("VmHWM") - before;
      worst = std::max(worst, peakKb * 1024 / static_cast<double>(bundle->FileSize()));
      peakSumKb += peakKb;
      bytes += static_cast<double>(bundle->FileSize());
    }
    total = std::max(total, bytes > 0 ? peakSumKb * 1024 / bytes : 0);
  }
  state.counters["worst_peak_over_size"] = worst;
  state.counters["peak_over_size"] = total;
}
BENCHMARK(BM_PeakOfLoadingEachPackagedBundle)->Unit(benchmark::kMillisecond)->Iterations(3);

// The background path on one pack: the worker reads and verifies, the caller polls.
void BM_BackgroundLoadOfOnePack(benchmark::State& state) {
  const auto files = PackagedBundles();
  auto it = std::find_if(files.begin(), files.end(), [](const fs::path& p) { return p.filename() == "pack_0"; });
  if (it == files.end()) {
    state.SkipWithError("no packaged pack_0; build the content target first");
    return;
  }
  for (auto _ : state) {
    auto op = engine::AssetBundle::LoadFromFileAsync(it->string());
    while (!op->IsDone()) std::this_thread::yield();
    benchmark::DoNotOptimize(op->Bundle());
  }
}
BENCHMARK(BM_BackgroundLoadOfOnePack)->Unit(benchmark::kMillisecond);

}  // namespace
