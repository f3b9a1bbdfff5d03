#pragma once
// A click on a gallery button: the puzzle and the button clicked.
#include <functional>

#include "game/content/PuzzleData.h"

namespace Vantora {

class PuzzleButtonView;

using PuzzleClickCallback =
    std::function<void(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle, PuzzleButtonView* button)>;

}  // namespace Vantora
