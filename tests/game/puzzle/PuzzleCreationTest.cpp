// Game creates puzzles through the hooks the puzzle module installs: copy the template, Init its controller,
// add the scatter when the configuration asks for one.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/core/Game.h"
#include "game/puzzle/CustomPuzzleSetup.h"
#include "game/puzzle/PuzzleCreation.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

// The fixture supplies a Game whose template hook hands out the test world's puzzle and records
// what was asked for.
class PuzzleCreationTest : public ::testing::Test {
 protected:
  // The configuration comes in through the constructor because the template is built along with
  // pw, before SetUp runs.
  explicit PuzzleCreationTest(const test::PuzzleConfiguration& config = test::DefaultConfiguration()) : pw(config) {}

  void SetUp() override {
    game = pw.world.CreateObject("Game")->AddComponent<Game>();
    game->SetEnabled(false);  // only the puzzle creation, no start-up
    game->numSolvedPuzzles = 10;
    PuzzleCreation::InstallHooks(*game);
    // This is set after InstallHooks so that the fixture's version is the one in place. The lambda
    // reads source when it is called, so a test can swap the template after SetUp.
    game->Hooks.getPuzzleTemplate = [this](const std::string& puzzleUID, const std::string& packUID) {
      asked = packUID + "/" + puzzleUID;
      // Not owned: the fixture's template outlives every copy.
      return std::shared_ptr<const engine::GameObject>(std::shared_ptr<void>(), source);
    };
    source = pw.templ.get();
    data.puzzleUID = "test";
    data.packUID = "pack_t";
  }

  test::PuzzleWorld pw;
  Game* game = nullptr;
  const engine::GameObject* source = nullptr;
  std::string asked;
  test::PuzzleData data;
};

// The copy is followed through to a solve, which shows that it is a working puzzle and not just an
// object with the right fields. The default configuration has no puzzleSetup, so no
// CustomPuzzleSetup may be present.
TEST_F(PuzzleCreationTest, LoadAndCreatePuzzleSetsUpAFreshCopy) {
  auto* shardgram = dynamic_cast<Shardgram*>(game->LoadAndCreatePuzzle(data, 1, false, -1));
  ASSERT_NE(shardgram, nullptr);
  EXPECT_EQ(asked, "pack_t/test");
  EXPECT_EQ(game->CurrentShardgram.Get(), shardgram);
  // The puzzle must be a copy, since playing on the template itself would change later copies.
  EXPECT_NE(shardgram->Owner(), source);
  EXPECT_EQ(shardgram->Difficulty, 1);
  EXPECT_EQ(shardgram->PuzzleData.puzzleUID, "test");
  EXPECT_TRUE(shardgram->IsInitilized);
  EXPECT_EQ(shardgram->Owner()->GetComponent<CustomPuzzleSetup>(), nullptr);
  // The copy was not made by pw.Create, so the helper has to be pointed at it before SetRootEuler
  // can turn it.
  pw.puzzle = shardgram;
  shardgram->DisableMess();
  pw.Seconds(2.1f);
  pw.SetRootEuler({0, 0, 90});
  pw.Seconds(3.f);
  EXPECT_TRUE(shardgram->IsSolved);
}

TEST_F(PuzzleCreationTest, TemplateWithoutAControllerIsLoggedAndGivesNone) {
  engine::ScopedLogCapture cap;
  auto bare = engine::GameObject::CreateDetached("bare_Obj");
  // The hook wraps this pointer without owning it, so bare has to stay alive during the call
  // below.
  source = bare.get();
  // A failed creation returns null and leaves CurrentShardgram null as well, so no half-made
  // puzzle becomes the current one.
  EXPECT_EQ(game->LoadAndCreatePuzzle(data, 0, false, -1), nullptr);
  EXPECT_TRUE(cap->Contains("has no Shardgram", engine::LogLevel::Error));
  EXPECT_EQ(game->CurrentShardgram.Get(), nullptr);
}

class ScatteredPuzzleCreationTest : public PuzzleCreationTest {
 protected:
  // It is static because it runs to produce the base constructor's argument, before any part of
  // the fixture exists.
  static test::PuzzleConfiguration Scattered() {
    auto c = test::DefaultConfiguration();
    c.puzzleSetup = std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleSetup>();
    c.puzzleSetup->magicNumber = 1;
    return c;
  }
  ScatteredPuzzleCreationTest() : PuzzleCreationTest(Scattered()) {}
};

TEST_F(ScatteredPuzzleCreationTest, ConfigurationWithAScatterAddsIt) {
  auto* shardgram = dynamic_cast<Shardgram*>(game->LoadAndCreatePuzzle(data, 0, false, -1));
  ASSERT_NE(shardgram, nullptr);
  EXPECT_NE(shardgram->Owner()->GetComponent<CustomPuzzleSetup>(), nullptr);
}

}  // namespace
}  // namespace Vantora
