#include "game/flow/PuzzleFactory.h"

#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/assets/AssetsManager.h"
#include "game/core/Game.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

PuzzleFactory& PuzzleFactory::Of(engine::World& world) {
  if (auto* factory = world.GetSystem<PuzzleFactory>()) return *factory;
  return world.AddSystem<PuzzleFactory>();
}

std::shared_ptr<const engine::GameObject> PuzzleFactory::FindTemplate(const PuzzleData& puzzle) const {
  if (source_) return source_(puzzle);
  if (!AssetsManager::Exist()) return nullptr;
  // The root shares the template's lifetime: the bundle rebuilds templates that nobody holds.
  std::shared_ptr<engine::ObjectTemplate> tmpl =
      AssetsManager::Instance()->GetPuzzleFromBundle(puzzle.puzzleUID, puzzle.packUID);
  if (!tmpl || !tmpl->Root()) return nullptr;
  return std::shared_ptr<const engine::GameObject>(tmpl, tmpl->Root());
}

Shardgram* PuzzleFactory::Create(Game& game, const PuzzleData& puzzle, uint8_t difficulty, bool isSelfSolvable,
                                 int tutorLock) {
  const std::shared_ptr<const engine::GameObject> source = FindTemplate(puzzle);
  if (!source) {
    engine::Log::Error("Game: no template for the puzzle \"" + puzzle.puzzleUID + "\" of \"" + puzzle.packUID + "\"");
    return nullptr;
  }
  engine::World& world = *game.GetWorld();
  engine::GameObject* copy = world.Instantiate(*source);
  Shardgram* shardgram =
      PuzzleCreation::SetUp(*copy, puzzle, difficulty, game.NumSolvedPuzzles(), isSelfSolvable, tutorLock);
  // A copy that is no puzzle would stay in the scene, drawn over the gallery: it goes now.
  if (!shardgram) world.DestroyImmediate(copy);
  game.CurrentShardgram = shardgram;
  return shardgram;
}

Shardgram* PuzzleFactory::CreateTutor(Game& game, int tutorIndex) {
  auto puzzle = game.Config().GetPuzzleByID(tutorIndex, "pack_0");
  if (!puzzle) {
    engine::Log::Error("Game: \"pack_0\" has no tutorial puzzle at position " + std::to_string(tutorIndex));
    return nullptr;
  }
  // The tutorial's puzzle replaces the previous one even when it could not be made.
  Shardgram* shardgram = Create(game, *puzzle, 0, false, tutorIndex);
  game.CurrentShardgram = shardgram;
  return shardgram;
}

}  // namespace Vantora
