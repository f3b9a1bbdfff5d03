#pragma once
// The gallery's play button: the next puzzle it starts (free or bonus puzzles only), or none, logged.
#include <functional>
#include <memory>

#include "game/content/PuzzleData.h"

namespace Vantora {

class Game;

struct MenuPlayButton {
  // (isUseForAds, isUseForPremium, isUseForBonus) -> the next unsolved puzzle from the start, or null.
  using NextNotSolved = std::function<std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData>(bool, bool, bool)>;

  // The puzzle the button starts, without a difficulty dialog; null (with a warning) when none qualifies.
  static std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> Target(const NextNotSolved& next);
  static std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> Target(Game& game);
  // The button is there only when the settings ask for it.
  static bool IsShown(bool showPlayInMenu) { return showPlayInMenu; }
};

}  // namespace Vantora
