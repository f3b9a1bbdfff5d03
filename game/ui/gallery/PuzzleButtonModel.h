#pragma once
// What a gallery button shows and remembers: its level number, lock, solved state, stars, bonus badge and
// whether its small 3D picture exists. The button widget binds these values; the rules live here.
#include <cstdint>
#include <memory>
#include <string>

#include "game/content/PuzzleData.h"

namespace Vantora {

class PuzzleButtonModel {
 public:
  // Stars of the button template: one per difficulty (base, normal, hard).
  static constexpr int STAR_COUNT = 3;

  // `index` is the gallery's running level index; below 0 (nested-pack puzzles) no number is shown.
  PuzzleButtonModel(int index, std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> puzzle);

  void SetLock(bool isLocked) { IsLocked = isLocked; }
  // A first solve hides the number and the bonus badge; every solve raises the stars to the best difficulty
  // reached. Stars never go down.
  void SetSolved(bool isSolved, uint8_t difficulty, bool isNew);
  // Marks a nested-pack (bonus) puzzle and shows or hides its badge.
  void SetBonusIcon(bool show);
  void SetHide(bool isHide) { IsHidden = isHide; }
  // True when the 3D picture should be built now (solved and not built yet); remembers that it was.
  bool CreatePuzzleObj();
  // The new-solve effect plays once, the next time the button comes into view.
  bool TakeNewSolve();
  // The button's object became active again (the gallery is shown): a button hidden for its flying copy
  // shows again; true when the new-solve effect is to play on it now.
  bool OnBecameActive() {
    if (IsHidden) SetHide(false);
    return TakeNewSolve();
  }

  const std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData>& PuzzleData() const { return puzzle_; }
  const std::string& PuzzleUID() const;
  const std::string& PackUID() const;
  int Index() const { return index_; }
  // Best difficulty solved; -1 while never solved. Below 0 a click starts the puzzle at once, otherwise the
  // difficulty dialog opens with it.
  int Difficulty() const { return difficulty_; }
  bool IsBonusLevel() const { return isBonusLevel_; }

  bool NumberLabelActive() const { return numberLabelActive_; }
  std::string NumberText() const { return index_ < 0 ? std::string() : std::to_string(index_ + 1); }
  // Stars lit from the first one; 0 keeps the plain background.
  int StarsLit() const { return starsLit_; }
  bool ButtonEnabled() const { return !IsLocked; }
  bool OpenStateActive() const { return !IsLocked; }
  bool LockStateActive() const { return IsLocked; }
  bool BonusStickerActive() const { return bonusStickerActive_; }

  bool IsLocked = false;
  bool IsSolved = false;
  bool IsHidden = false;
  bool IsNew = false;
  bool IsPuzzleObjImageCreated = false;

 private:
  int index_;
  std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> puzzle_;
  int difficulty_ = -1;
  int starsLit_ = 0;
  bool isBonusLevel_ = false;
  bool numberLabelActive_;
  bool bonusStickerActive_ = false;
};

}  // namespace Vantora
