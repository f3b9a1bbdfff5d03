#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "game/platform/GameContext.h"

namespace {

using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PuzzleData;
using ShardgramTypeDefs::Puzzles::PuzzlePacksSO;
using ShardgramTypeDefs::Puzzles::PuzzlePlayConditions;

constexpr int kPacks = 100;
constexpr int kPuzzles = 40;

// A world with a started configuration over kPacks x kPuzzles free, unlocked puzzles.
struct Fixture {
  Fixture() {
    Vantora::GameContext::Services services;
    services.prefs = &store;
    world.AddSystem<Vantora::GameContext>(services);
    config = world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
    config->PackData = std::make_shared<PuzzlePacksSO>();
    for (int p = 0; p < kPacks; ++p) {
      auto pack = std::make_shared<PackInfo>();
      pack->packUID = "pack_" + std::to_string(p);
      pack->playCond = PuzzlePlayConditions::FREE;
      for (int i = 0; i < kPuzzles; ++i) {
        auto puzzle = std::make_shared<PuzzleData>();
        puzzle->puzzleUID = "puzzle_" + std::to_string(i);
        puzzle->playCond = PuzzlePlayConditions::FREE;
        pack->puzzles.push_back(puzzle);
      }
      config->PackData->PacksList.push_back(pack);
    }
    config->StartRoutine(config->InitializeCoroutine());
    world.Step(0.016f);
    game = world.CreateObject("Game")->AddComponent<Vantora::Game>();
    game->ConfigManager = config;
  }
  engine::MemoryPrefStore store;
  engine::World world;
  Vantora::ConfigManager* config = nullptr;
  Vantora::Game* game = nullptr;
};

// Half of every pack solved, the first half of each, so the search answers from the last pack.
void BM_GetNextNotSolvedPuzzle(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  Fixture f;
  for (int p = 0; p < kPacks; ++p)
    for (int i = 0; i < kPuzzles / 2; ++i)
      f.game->SaveSolvedPuzzle(*f.config->GetPuzzleByID(i, "pack_" + std::to_string(p)), 0);
  // Solve the unsolved halves of all packs but the last, so the answer lies at the far end.
  for (int p = 0; p < kPacks - 1; ++p)
    for (int i = kPuzzles / 2; i < kPuzzles; ++i)
      if (state.range(0) == 1) f.game->SaveSolvedPuzzle(*f.config->GetPuzzleByID(i, "pack_" + std::to_string(p)), 0);
  for (auto _ : state) benchmark::DoNotOptimize(f.game->GetNextNotSolvedPuzzle(nullptr, false, false, true));
  engine::Log::SetMinLevel(engine::LogLevel::Info);
}
// 0: half of each pack solved (answer in the first pack); 1: only the last pack has unsolved puzzles.
BENCHMARK(BM_GetNextNotSolvedPuzzle)->Arg(0)->Arg(1);

void BM_LoadAllPackData(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  Fixture f;
  for (int p = 0; p < kPacks; ++p)
    for (int i = 0; i < kPuzzles / 2; ++i)
      f.game->SaveSolvedPuzzle(*f.config->GetPuzzleByID(i, "pack_" + std::to_string(p)), 0);
  for (auto _ : state) {
    f.game->UserProgress()->packs.clear();
    f.game->LoadAllPackData();
    benchmark::DoNotOptimize(f.game->UserProgress()->packs.size());
  }
  engine::Log::SetMinLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_LoadAllPackData);

}  // namespace
