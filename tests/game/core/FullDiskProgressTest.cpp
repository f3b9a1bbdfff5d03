// The disk fills while the player solves puzzles: every solve is kept, the player is told once, and all of them
// are on disk once there is room again (at the next save or the pause). The disk is a SQLite file system whose
// fault the test switches under the open store.
#include <gtest/gtest.h>

#include "engine/storage/SqlitePrefStore.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "tests/engine/storage/FaultyVfs.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace vantora_test;
using storage_test::FaultyVfs;
using Vantora::Game;

class FullDiskProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs = engine::SqlitePrefStore::Open(dir.path()); }
  void TearDown() override { FaultyVfs::Set(FaultyVfs::Fault::None); }

  void Start() {
    w = std::make_unique<GameTestWorld>(prefs.get());
    auto* config = w->world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
    config->PackData = std::make_shared<PuzzlePacksSO>();
    config->PackData->PacksList = {MakePack("pack_0", Numbered("p", 12))};
    game = w->world.CreateObject("Game")->AddComponent<Game>();
    game->ConfigManager = config;
    game->Hooks.showSaveProblem = [this] { ++told; };
    w->Steps(5);
  }
  void Solve(int index) { game->SaveSolvedPuzzle(*Vantora::ConfigManager::Instance()->GetPuzzleByID(index, "pack_0"), 0); }
  // The puzzles a later session finds solved.
  size_t StoredSolves() {
    w.reset();
    prefs.reset();
    const std::string text = engine::SqlitePrefStore::Open(dir.path())->GetString("pack_0");
    size_t n = 0;
    for (size_t at = text.find("puzzleUID"); at != std::string::npos; at = text.find("puzzleUID", at + 1)) ++n;
    return n;
  }

  FaultyVfs vfs{FaultyVfs::Fault::None};
  storage_test::TempDir dir;
  std::unique_ptr<engine::PrefStore> prefs;
  std::unique_ptr<GameTestWorld> w;
  Game* game = nullptr;
  int told = 0;
};

TEST_F(FullDiskProgressTest, SolvesOnAFullDiskAreKeptToldOnceAndSavedWhenThereIsRoom) {
  Start();
  Solve(0);
  FaultyVfs::Set(FaultyVfs::Fault::DiskFull);
  for (int i = 1; i <= 8; ++i) Solve(i);
  EXPECT_EQ(told, 1) << "told once, not at every solve";
  EXPECT_EQ(game->NumSolvedPuzzles(), 9);
  game->OnPause(true);
  EXPECT_EQ(told, 1);

  FaultyVfs::Set(FaultyVfs::Fault::None);
  game->OnPause(false);
  game->OnPause(true);  // leaving tries once more
  EXPECT_FALSE(prefs->SaveProblem());

  FaultyVfs::Set(FaultyVfs::Fault::DiskFull);
  Solve(9);
  EXPECT_EQ(told, 2) << "a new spell of failures is told again";
  FaultyVfs::Set(FaultyVfs::Fault::None);
  Solve(10);
  EXPECT_EQ(StoredSolves(), 11u);
}

}  // namespace
