#pragma once
// Which puzzle the gallery marks as the one to play next: the first unsolved free or bonus puzzle, else the
// first ad puzzle, else the first premium one; none when all of them are solved.
#include <functional>
#include <memory>
#include <optional>

#include "game/content/PuzzleData.h"
#include "game/ui/gallery/PuzzlesGaleryModel.h"

namespace Vantora {

class Game;

struct NextPuzzleMarker {
  // (isUseForAds, isUseForPremium, isUseForBonus) -> the next unsolved puzzle from the start, or null.
  using NextNotSolved = std::function<std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData>(bool, bool, bool)>;

  static std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> FindPuzzle(const NextNotSolved& next);
  static std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> FindPuzzle(Game& game);
  // The button to highlight, or nullopt (nothing left, or the puzzle has no button).
  static std::optional<PuzzlesGaleryModel::ButtonRef> FindButton(Game& game, const PuzzlesGaleryModel& gallery);
};

}  // namespace Vantora
