// One rendered frame of a puzzle being turned: the puzzle logic, every piece's pose, the backdrop and the
// draw into a 540 x 960 target read back so the software rasteriser finishes. For the largest baked puzzle
// of the packaged content and for a synthetic puzzle of 10,000 pieces.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/game/puzzle/BenchPuzzleConfig.h"
#include "bench/support/SharedHost.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"

namespace Vantora {
namespace {

// The largest baked picture of the packaged bundles (a scene, 877 triangles).
constexpr const char* kLargestPack = "pack_scene_wild";
// Joined with "_Obj" when loaded, so the asset looked up is "jungle_Obj".
constexpr const char* kLargestPuzzle = "jungle";

using bench_support::SharedHost;

// An orthographicSize of 8.5 is half the view's height, so on the 540 x 960 screen the camera
// covers 17 units by about 9.56 (17 * 540 / 960).
void BuildCamera(engine::World& world) {
  engine::GameObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -20});
  // Kept inactive until the end, so the camera's fields and the backdrop's Mat are set before the
  // object becomes active.
  cam->SetActive(false);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 8.5f;
  camera->farClipPlane = 100.f;
  auto* backdrop = cam->AddComponent<CameraGradientBackground>();
  backdrop->Mat = engine::Material::Create("Unlit/Gradient", "Backdrop");
  cam->SetActive(true);
}

// Renders frames of `source` turning under a held drag.
void RunFrames(benchmark::State& state, const engine::GameObject& source, int pieces) {
  engine::Host* host = SharedHost();
  if (!host) {
    state.SkipWithError("no headless GL context");
    return;
  }
  // The library may call a benchmark several times while settling on an iteration count; each call
  // builds its own world, and only the host is shared.
  engine::World world;
  engine::TweenSystem::Of(world);
  host->Attach(world);
  world.GetSystem<engine::Display>()->screen = engine::ScreenInfo{540, 960, 1.f};
  BuildCamera(world);
  ShardgramTypeDefs::Puzzles::PuzzleData data;
  data.puzzleUID = "bench";
  data.packUID = "bench";
  engine::GameObject* copy = world.Instantiate(source);
  // Null here skips the run before the puzzle is first dereferenced.
  Shardgram* puzzle = PuzzleCreation::SetUp(*copy, data, 0, 10, false, -1);
  if (!puzzle) {
    state.SkipWithError("the template has no Shardgram");
    return;
  }
  // 130 steps of 1/60 s advance the world by about 2.17 s, outside the timed loop.
  for (int i = 0; i < 130; ++i) world.Step(1.f / 60);  // past the appearance
  DragAndRotate* drag = puzzle->DragAndRotate();
  // Pressed once; every iteration then continues this same drag through HoldAt.
  drag->PressAt({0, 0});
  engine::RenderSystem& rs = *world.GetSystem<engine::RenderSystem>();
  float x = 0;
  for (auto _ : state) {
    // The pointer is never reset: after 100 iterations it is held near (5, 2.5), so no two frames
    // get the same position.
    x += 0.05f;
    drag->HoldAt({x, x * 0.5f});
    world.Step(1.f / 60);
    // One pixel is enough to wait for the frame while keeping the copy itself small.
    benchmark::DoNotOptimize(rs.ScreenTarget().ReadPixels(0, 0, 1, 1));
  }
  // Makes the items rate pieces per second, comparable between puzzles of different sizes.
  state.SetItemsProcessed(state.iterations() * pieces);
  state.counters["pieces"] = pieces;
  // Read once after the loop, not averaged over the iterations.
  state.counters["draw_calls"] = rs.Stats().drawCalls;
}

void BM_PuzzleRenderedFrameLargestBaked(benchmark::State& state) {
  PuzzleCreation::RegisterComponents();
  const std::string path = std::string(VANTORA_BINARY_DIR) + "/content/packaged/" + kLargestPack;
  auto bundle = engine::AssetBundle::LoadFromFile(path);
  // A bundle that fails to load gives a null template, so the check below covers both failures.
  auto tmpl = bundle ? bundle->LoadAsset<engine::ObjectTemplate>(std::string(kLargestPuzzle) + "_Obj") : nullptr;
  if (!tmpl || !tmpl->Root()) {
    state.SkipWithError(("no packaged puzzle at " + path + "; build the content target").c_str());
    return;
  }
  const engine::Transform& root = tmpl->Root()->GetTransform();
  // Pieces are counted as the children of the root's first child; without one the count is 0, and
  // the frames are still timed.
  const engine::Transform* pieces = root.ChildCount() > 0 ? root.Child(0) : nullptr;
  RunFrames(state, *tmpl->Root(), pieces ? static_cast<int>(pieces->ChildCount()) : 0);
}
BENCHMARK(BM_PuzzleRenderedFrameLargestBaked)->Unit(benchmark::kMillisecond);

void BM_PuzzleRenderedFrameSynthetic(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  // Built before RunFrames, so generating the picture and template is not timed.
  auto tmpl = ShardgramTemplateBuilder::Build("bench_Obj", ShardgramTemplateBuilder::SyntheticPicture(pieces),
                                              BenchPuzzleConfig(8.f));
  RunFrames(state, *tmpl, pieces);
}
BENCHMARK(BM_PuzzleRenderedFrameSynthetic)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vantora
