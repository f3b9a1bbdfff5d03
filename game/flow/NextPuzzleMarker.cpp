/*
 * Asks the game for an unsolved puzzle in up to three passes and maps the first hit to its gallery
 * button.
 */
#include "game/flow/NextPuzzleMarker.h"

#include "game/core/Game.h"

namespace Vantora {

std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> NextPuzzleMarker::FindPuzzle(const NextNotSolved& next) {
  if (!next) return nullptr;
  // Bonus puzzles are allowed in each of the three passes, so the later ones only add ad puzzles
  // and then premium ones.
  if (auto p = next(false, false, true)) return p;
  if (auto p = next(true, false, true)) return p;
  return next(false, true, true);
}

std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> NextPuzzleMarker::FindPuzzle(Game& game) {
  return FindPuzzle([&game](bool ads, bool premium, bool bonus) {
    return game.GetNextNotSolvedPuzzle(nullptr, ads, premium, bonus);
  });
}

std::optional<PuzzlesGaleryModel::ButtonRef> NextPuzzleMarker::FindButton(Game& game,
                                                                          const PuzzlesGaleryModel& gallery) {
  auto puzzle = FindPuzzle(game);
  if (!puzzle) return std::nullopt;
  return gallery.GetNextPuzzleButtonView(*puzzle);
}

}  // namespace Vantora
