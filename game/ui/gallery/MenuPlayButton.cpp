/*
 * Asks a lookup for the next unsolved puzzle with ads and premium off and bonus on.
 */
#include "game/ui/gallery/MenuPlayButton.h"

#include "engine/log/Log.h"
#include "game/core/Game.h"

namespace Vantora {

std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> MenuPlayButton::Target(const NextNotSolved& next) {
  // An unset lookup counts as finding nothing and gives the same warning.
  auto puzzle = next ? next(false, false, true) : nullptr;
  if (!puzzle) engine::Log::Warning("There is no next not solved puzzle (we don't include for ads and for premium)");
  return puzzle;
}

std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> MenuPlayButton::Target(Game& game) {
  return Target([&game](bool ads, bool premium, bool bonus) {
    return game.GetNextNotSolvedPuzzle(nullptr, ads, premium, bonus);
  });
}

}  // namespace Vantora
