#include "game/ui/gallery/PuzzleButtonModel.h"

namespace Vantora {

namespace {
const std::string kNone;
}

PuzzleButtonModel::PuzzleButtonModel(int index, std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> puzzle)
    : index_(index), puzzle_(std::move(puzzle)), numberLabelActive_(index >= 0) {}

const std::string& PuzzleButtonModel::PuzzleUID() const { return puzzle_ ? puzzle_->puzzleUID : kNone; }
const std::string& PuzzleButtonModel::PackUID() const { return puzzle_ ? puzzle_->packUID : kNone; }

void PuzzleButtonModel::SetSolved(bool isSolved, uint8_t difficulty, bool isNew) {
  if (isSolved != IsSolved) {
    IsSolved = isSolved;
    IsNew = isNew;
    numberLabelActive_ = !isSolved && index_ >= 0;
    // Only a bonus puzzle carries the badge; a solved one drops it.
    if (isBonusLevel_) SetBonusIcon(!isSolved);
  }
  if (!isSolved) return;
  if (static_cast<int>(difficulty) > difficulty_) difficulty_ = difficulty;
  // A difficulty past the star strip is remembered but leaves the look as it was.
  if (difficulty < STAR_COUNT && difficulty + 1 > starsLit_) starsLit_ = difficulty + 1;
}

void PuzzleButtonModel::SetBonusIcon(bool show) {
  isBonusLevel_ = true;
  bonusStickerActive_ = show;
}

bool PuzzleButtonModel::CreatePuzzleObj() {
  if (!IsSolved || IsPuzzleObjImageCreated) return false;
  IsPuzzleObjImageCreated = true;
  return true;
}

bool PuzzleButtonModel::TakeNewSolve() {
  const bool fresh = IsNew;
  IsNew = false;
  return fresh;
}

}  // namespace Vantora
