// One frame of puzzle logic: the controller's roll and mess, every piece's roll, and a held drag turning the
// root, for a puzzle of N one-triangle pieces (600 is the size of the largest baked pictures).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/puzzle/BenchPuzzleConfig.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"

namespace Vantora {
namespace {

void BM_PuzzleLogicFrame(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  engine::World world;
  engine::TweenSystem::Of(world);
  auto templ = ShardgramTemplateBuilder::Build("bench_Obj", ShardgramTemplateBuilder::SyntheticPicture(pieces),
                                               BenchPuzzleConfig(8.5f));
  Shardgram* puzzle = world.Instantiate(*templ)->GetComponent<Shardgram>();
  ShardgramTypeDefs::Puzzles::PuzzleData data;
  data.puzzleUID = "bench";
  puzzle->Init(data, 0, 10, false, -1);
  for (int i = 0; i < 130; ++i) world.Step(1.f / 60);  // past the appearance
  DragAndRotate* drag = puzzle->DragAndRotate();
  drag->PressAt({0, 0});
  float x = 0;
  for (auto _ : state) {
    x += 0.05f;  // a steady drag: every frame turns the root, so every piece's world pose changes
    drag->HoldAt({x, x * 0.5f});
    world.Step(1.f / 60);
  }
  state.SetItemsProcessed(state.iterations() * pieces);
  benchmark::DoNotOptimize(puzzle->PuzzlePieceRollAngle);
}
BENCHMARK(BM_PuzzleLogicFrame)->Arg(600)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Vantora
