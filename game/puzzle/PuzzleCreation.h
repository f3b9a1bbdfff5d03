#pragma once
// What the game needs to create a puzzle from its template: the component types by name (templates are data),
// and the set-up of a fresh copy, which game/flow's PuzzleFactory runs.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/content/PuzzleData.h"

namespace Vantora {

class Shardgram;

class PuzzleCreation {
 public:
  // The puzzle's components, and the engine components its templates use, made loadable by name. Idempotent.
  static void RegisterComponents();
  // Init the copy's Shardgram and, when its configuration asks for a scatter, add CustomPuzzleSetup.
  // Null (logged) when the copy has no Shardgram.
  static Shardgram* SetUp(engine::GameObject& copy, const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle,
                          uint8_t difficulty, int numSolvedPuzzles, bool isSelfSolvable, int tutorLock);
};

}  // namespace Vantora
