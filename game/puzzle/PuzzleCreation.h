#pragma once
// What the game needs to create a puzzle from its template: the component types by name (templates are data),
// and the set-up of a fresh copy that Game::LoadAndCreatePuzzle runs (its setUpPuzzle hook).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/content/PuzzleData.h"

namespace Vantora {

class Game;
class Shardgram;

class PuzzleCreation {
 public:
  // The puzzle's components, and the engine components its templates use, made loadable by name. Idempotent.
  static void RegisterComponents();
  // Init the copy's Shardgram and, when its configuration asks for a scatter, add CustomPuzzleSetup.
  // Null (logged) when the copy has no Shardgram.
  static Shardgram* SetUp(engine::GameObject& copy, const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle,
                          uint8_t difficulty, int numSolvedPuzzles, bool isSelfSolvable, int tutorLock);
  // Game creates puzzles through SetUp (its setUpPuzzle hook); the template source is the asset manager's.
  static void InstallHooks(Game& game);
};

}  // namespace Vantora
