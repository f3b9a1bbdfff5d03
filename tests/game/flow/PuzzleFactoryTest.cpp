// The puzzle factory: copy the template, Init its controller, add the scatter when the configuration asks for
// one; without a template nothing is made and Game's current puzzle stays.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/core/Game.h"
#include "game/flow/PuzzleFactory.h"
#include "game/puzzle/CustomPuzzleSetup.h"
#include "game/puzzle/Shardgram.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

// Fixture that runs the factory against a helper world and a real Game. Tests steer it through
// `source`, the template handed out, and read back through `asked` which puzzle the factory
// requested.
class PuzzleFactoryTest : public ::testing::Test {
 protected:
  // The configuration is a parameter because `pw` builds its template in its own constructor; a
  // derived fixture has to choose before SetUp runs.
  explicit PuzzleFactoryTest(const test::PuzzleConfiguration& config = test::DefaultConfiguration()) : pw(config) {}

  void SetUp() override {
    game = pw.world.CreateObject("Game")->AddComponent<Game>();
    game->SetEnabled(false);  // only the puzzle creation, no start-up
    game->numSolvedPuzzles = 10;
    // The callback reads `source` when the factory asks for a template, not here. That is why
    // `source` may be assigned afterwards, and why a test can swap it before calling Create.
    PuzzleFactory::Of(pw.world).UseTemplates([this](const test::PuzzleData& puzzle) {
      asked = puzzle.packUID + "/" + puzzle.puzzleUID;
      // Not owned: the fixture's template outlives every copy.
      return std::shared_ptr<const engine::GameObject>(std::shared_ptr<void>(), source);
    });
    source = pw.templ.get();
    data.puzzleUID = "test";
    data.packUID = "pack_t";
  }

  test::PuzzleWorld pw;
  Game* game = nullptr;
  Shardgram* Create(uint8_t difficulty) {
    return PuzzleFactory::Of(pw.world).Create(*game, data, difficulty, false, -1);
  }
  const engine::GameObject* source = nullptr;
  std::string asked;
  test::PuzzleData data;
};

TEST_F(PuzzleFactoryTest, CreateSetsUpAFreshCopy) {
  Shardgram* shardgram = Create(1);
  ASSERT_NE(shardgram, nullptr);
  EXPECT_EQ(asked, "pack_t/test");
  EXPECT_EQ(game->CurrentShardgram.Get(), shardgram);
  EXPECT_NE(shardgram->Owner(), source);
  EXPECT_EQ(shardgram->Difficulty, 1);
  EXPECT_EQ(shardgram->PuzzleData.puzzleUID, "test");
  EXPECT_TRUE(shardgram->IsInitilized);
  EXPECT_EQ(shardgram->Owner()->GetComponent<CustomPuzzleSetup>(), nullptr);
  // The factory made this puzzle, not the helper world, so the world's puzzle pointer is set by
  // hand before its helpers are used. Solving the copy then shows that it is live and not merely
  // allocated.
  pw.puzzle = shardgram;
  shardgram->DisableMess();
  pw.Seconds(2.1f);
  pw.SetRootEuler({0, 0, 90});
  pw.Seconds(3.f);
  EXPECT_TRUE(shardgram->IsSolved);
}

TEST_F(PuzzleFactoryTest, TemplateWithoutAControllerIsLoggedAndGivesNone) {
  engine::ScopedLogCapture cap;
  // Held by this test for its whole body, since `source` is a plain pointer and the callback adds
  // no ownership.
  auto bare = engine::GameObject::CreateDetached("bare_Obj");
  source = bare.get();
  EXPECT_EQ(Create(0), nullptr);
  EXPECT_TRUE(cap->Contains("has no Shardgram", engine::LogLevel::Error));
  EXPECT_EQ(game->CurrentShardgram.Get(), nullptr);
}

TEST_F(PuzzleFactoryTest, MissingTemplateGivesNoneAndKeepsTheCurrentPuzzle) {
  PuzzleFactory::Of(pw.world).UseTemplates(nullptr);  // the asset manager's bundles, and there is none
  // A non-null value set beforehand tells "left alone" apart from "reset to null".
  auto marker = pw.world.CreateObject("Marker")->AddComponent<DragAndRotate>();
  game->CurrentShardgram = marker;
  engine::ScopedLogCapture cap;
  EXPECT_EQ(Create(0), nullptr);
  EXPECT_TRUE(cap->Contains("no template for the puzzle \"test\" of \"pack_t\"", engine::LogLevel::Error));
  EXPECT_EQ(game->CurrentShardgram.Get(), marker);
}

class ScatteredPuzzleFactoryTest : public PuzzleFactoryTest {
 protected:
  // Static because it supplies the base constructor's argument, before this object's own part
  // exists.
  static test::PuzzleConfiguration Scattered() {
    auto c = test::DefaultConfiguration();
    c.puzzleSetup = std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleSetup>();
    c.puzzleSetup->magicNumber = 1;
    return c;
  }
  ScatteredPuzzleFactoryTest() : PuzzleFactoryTest(Scattered()) {}
};

// Counterpart of the null CustomPuzzleSetup check in CreateSetsUpAFreshCopy, which uses the
// default configuration.
TEST_F(ScatteredPuzzleFactoryTest, ConfigurationWithAScatterAddsIt) {
  Shardgram* shardgram = Create(0);
  ASSERT_NE(shardgram, nullptr);
  EXPECT_NE(shardgram->Owner()->GetComponent<CustomPuzzleSetup>(), nullptr);
}

}  // namespace
}  // namespace Vantora
