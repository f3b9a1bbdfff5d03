// The share picture of a solved puzzle: one render into 512 x 512 with 8x multisampling and its read-back,
// the PNG encoding, and the whole picture written to the cache folder. Synthetic puzzles of the size of the
// largest baked one (364 pieces) and of 10,000 pieces.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/game/puzzle/BenchPuzzleConfig.h"
#include "bench/support/SharedHost.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/platform/GameContext.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"
#include "game/ui/sharing/ScreenShootMaker.h"

namespace Vantora {
namespace {

using bench_support::SharedHost;

// Picks what the timed loop runs. The set-up ahead of the loop is the same for all three values,
// so their times can be compared.
enum class Part { RENDER, ENCODE, WHOLE };

// Builds a world with one synthetic puzzle, a camera and the picture maker, then times only the
// chosen part. All set-up and the final clean-up stay outside the `state` loop and are not
// measured.
void RunShare(benchmark::State& state, Part part) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  engine::Host* host = SharedHost();
  if (!host) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const std::filesystem::path cache = std::filesystem::temp_directory_path() / "vantora_share_bench";
  engine::World world;
  host->Attach(world);
  GameContext::Services services;
  services.cacheFolder = cache;
  world.AddSystem<GameContext>(services);
  const int pieces = static_cast<int>(state.range(0));
  auto tmpl = ShardgramTemplateBuilder::Build("bench_Obj", ShardgramTemplateBuilder::SyntheticPicture(pieces),
                                              BenchPuzzleConfig(1.f));
  world.Instantiate(*tmpl);
  engine::GameObject* camObject = world.CreateObject("ShareCamera");
  camObject->GetTransform().SetPosition({0, 0, -5});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 0.6f;
  camObject->SetActive(false);
  auto* maker = world.CreateObject("ScreenShootMaker")->AddComponent<ScreenShootMaker>();
  maker->Cam = cam;
  world.Step(1.f / 60);
  // Rendered ahead of the loop to give ENCODE its input, so that case times no rendering. The
  // other cases render it too, which keeps the cost of a first render out of their times.
  const engine::Image picture = maker->RenderPicture();
  size_t bytes = 0;
  for (auto _ : state) {
    // The switch runs inside the loop, but its cost is tiny beside work measured in milliseconds.
    switch (part) {
      case Part::RENDER:
        benchmark::DoNotOptimize(maker->RenderPicture());
        break;
      case Part::ENCODE:
        bytes = engine::EncodePng(picture).size();
        break;
      case Part::WHOLE:
        benchmark::DoNotOptimize(maker->MakePicture());
        break;
    }
  }
  // Only ENCODE fills `bytes` in the loop. For WHOLE it is still 0, so the picture from before the
  // loop is encoded once here, after timing has ended.
  if (part != Part::RENDER)
    state.counters["png_bytes"] = static_cast<double>(bytes ? bytes : engine::EncodePng(picture).size());
  state.counters["pieces"] = pieces;
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, so a leftover folder does
  // not end the benchmark program.
  std::filesystem::remove_all(cache, ec);
}

void BM_SharePictureRender(benchmark::State& state) { RunShare(state, Part::RENDER); }
void BM_SharePictureEncodePng(benchmark::State& state) { RunShare(state, Part::ENCODE); }
void BM_SharePictureWhole(benchmark::State& state) { RunShare(state, Part::WHOLE); }
// Each Arg arrives in RunShare as state.range(0), the piece count, so this line registers two
// runs.
BENCHMARK(BM_SharePictureRender)->Arg(364)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharePictureEncodePng)->Arg(364)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharePictureWhole)->Arg(364)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vantora
