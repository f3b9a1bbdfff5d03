/*
 * Keeps a section's buttons in one flat list, the pack's own first and the nested pack's after
 * them, and describes the rows as indices into that list. Buttons are only appended, so an index
 * stays good when LayOutRows regroups the rows or OpenNestedPack adds more. Lookups by UID, solved
 * marks and the picture walk work on the same indices. The pack and its nested pack are held by
 * pointer and must outlive the model.
 */
#include "game/ui/gallery/PackSectionModel.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/ui/gallery/PackLockRules.h"

namespace Vantora {

PackSectionModel::PackSectionModel(int& index, const PackInfo& pack, const PackInfoDictionary& catalogue,
                                   ShardgramTypeDefs::UserProfile::UserProgress& progress, int64_t solvedPuzzles)
    : pack_(&pack) {
  isLocked_ = PackLockRules::IsLocked(solvedPuzzles, pack.needToUnlock);
  // The title needs the index of the section's first puzzle, so it is built before the loop moves
  // index on.
  title_ = PackProgressTitle::Build(index, solvedPuzzles, pack.needToUnlock);

  for (const auto& puzzle : pack.puzzles) {
    if (!puzzle) continue;  // a hole in the catalogue gets no button and no level number
    const size_t b = AddButton(puzzle, index, false);
    buttons_[b].SetLock(isLocked_);
    ++index;
  }
  LayOutRows();

  if (pack.nestedPack.empty()) return;
  const PackInfo* nested = catalogue.Find(pack.nestedPack);
  if (!nested) {
    engine::Log::Error("The Nested prefab " + pack.nestedPack + " is null!");
    return;
  }
  auto record = progress.GetPackProgress(nested->packUID);
  if (!record) {
    record = std::make_shared<PackProgress>();
    record->packUID = nested->packUID;
    progress.packs.push_back(record);
  }
  if (!PackLockRules::IsNestedPackOpened(record->adsWatched, nested->needToUnlock)) {
    nestedSlot_ = NestedSlot{nested, record};
  } else {
    CreateNestedPuzzles(*nested);
  }
  LayOutRows();
}

size_t PackSectionModel::AddButton(std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> puzzle, int index,
                                   bool nested) {
  const size_t b = buttons_.size();
  // Copied out first, because the puzzle pointer is moved into the button on the next line.
  const std::string uid = puzzle ? puzzle->puzzleUID : std::string();
  buttons_.emplace_back(index, std::move(puzzle));
  byUID_.emplace(uid, b);  // a repeated UID keeps its first button
  // A UID found in both packs leads to the pack's own button in byUID_, so nested buttons need a
  // map of their own.
  if (nested) nestedByUID_.emplace(uid, b);
  isNestedButton_.push_back(nested);
  return b;
}

// Rows are rebuilt from nothing each time. Five own buttons in two columns give {0, 1}, {2, 3},
// {4}. In a pack of 20 places the nested rows go in after 20 / 4 = 5 rows; the min keeps that
// position inside the list when holes have left fewer rows.
void PackSectionModel::LayOutRows() {
  children_.clear();
  const size_t columns = static_cast<size_t>(columns_);
  auto addRows = [&](const std::vector<size_t>& buttons, bool nested, size_t at) {
    for (size_t i = 0; i < buttons.size(); i += columns) {
      Child row{Child::Kind::ROW, {}, nested};
      row.buttons.assign(buttons.begin() + static_cast<std::ptrdiff_t>(i),
                         buttons.begin() + static_cast<std::ptrdiff_t>(std::min(i + columns, buttons.size())));
      children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at++), std::move(row));
    }
  };
  std::vector<size_t> own;
  for (size_t b = 0; b < buttons_.size(); ++b)
    if (!isNestedButton_[b]) own.push_back(b);
  addRows(own, false, 0);
  // Half-way down the pack, counted in the catalogue's places (holes included).
  if (hasNested_) addRows(nestedButtons_, true, std::min(pack_->puzzles.size() / (2 * columns), children_.size()));
  if (nestedSlot_) children_.push_back(Child{Child::Kind::NESTED_SLOT, {}, false});
}

bool PackSectionModel::SetColumns(int columns) {
  // A column count of 0 would keep the loop in addRows from advancing.
  columns = std::max(1, columns);
  if (columns == columns_) return false;
  columns_ = columns;
  LayOutRows();
  return true;
}

void PackSectionModel::CreateNestedPuzzles(const PackInfo& nested) {
  nestedButtons_.clear();
  hasNested_ = true;
  openedNested_ = &nested;
  for (const auto& puzzle : nested.puzzles) {
    if (!puzzle) continue;
    // Nested puzzles carry no level number but -1, which GetLevelIndex also returns for an unknown
    // UID.
    const size_t b = AddButton(puzzle, -1, true);
    buttons_[b].SetLock(false);
    buttons_[b].SetBonusIcon(true);
    nestedButtons_.push_back(b);
  }
}

bool PackSectionModel::OpenNestedPack() {
  if (!nestedSlot_ || hasNested_) return false;
  const PackInfo* nested = nestedSlot_->pack;
  CreateNestedPuzzles(*nested);
  // Cleared before the layout, which would otherwise put the slot back at the end.
  nestedSlot_.reset();
  LayOutRows();
  return true;
}

std::optional<size_t> PackSectionModel::FindButton(const std::string& puzzleUID) const {
  auto it = byUID_.find(puzzleUID);
  if (it == byUID_.end()) return std::nullopt;
  return it->second;
}

std::optional<size_t> PackSectionModel::FindNestedButton(const std::string& puzzleUID) const {
  auto it = nestedByUID_.find(puzzleUID);
  if (it == nestedByUID_.end()) return std::nullopt;
  return it->second;
}

int PackSectionModel::GetLevelIndex(const std::string& puzzleUID) const {
  auto b = FindButton(puzzleUID);
  return b ? buttons_[*b].Index() : -1;
}

bool PackSectionModel::MarkSolved(size_t button, uint8_t difficulty, bool isSolved, bool isNew) {
  buttons_[button].SetSolved(isSolved, difficulty, isNew);
  // CreatePuzzleObj is asked last, for a solved button on screen; off screen the picture is left
  // to the walk.
  return isSolved && isVisible_ && buttons_[button].CreatePuzzleObj();
}

bool PackSectionModel::SetPuzzleSolved(const std::string& puzzleUID, uint8_t difficulty, bool isSolved, bool isNew) {
  auto b = FindButton(puzzleUID);
  if (!b) {
    engine::Log::Error("LOADING SOLVED: " + puzzleUID + " is null in " + PackUID() + " pack!");
    return false;
  }
  return MarkSolved(*b, difficulty, isSolved, isNew);
}

bool PackSectionModel::SetNestedPuzzleSolved(const std::string& puzzleUID, uint8_t difficulty, bool isSolved,
                                             bool isNew) {
  auto b = FindNestedButton(puzzleUID);
  if (!b) {
    engine::Log::Error("LOADING SOLVED: " + puzzleUID + " is null in " + pack_->nestedPack + " pack!");
    return false;
  }
  return MarkSolved(*b, difficulty, isSolved, isNew);
}

void PackSectionModel::UpdateAndUnlockIfNeed(int64_t solvedPuzzles) {
  isLocked_ = PackLockRules::IsLocked(solvedPuzzles, pack_->needToUnlock);
  title_ = PackProgressTitle::Refresh(title_, solvedPuzzles, pack_->needToUnlock);
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (!isNestedButton_[i]) buttons_[i].SetLock(isLocked_);
}

void PackSectionModel::OnBecameVisibleCustom(bool isVisible) {
  const bool appeared = isVisible && !isVisible_;
  isVisible_ = isVisible;
  // A repeated report of visible leaves a running walk where it is; coming back into view starts
  // again from button 0.
  if (appeared) walk_ = 0;
  if (!isVisible) walk_.reset();
}

std::optional<size_t> PackSectionModel::BuildNextPicture() {
  if (!isVisible_ || !walk_) return std::nullopt;
  while (*walk_ < buttons_.size()) {
    // Moved on before the button is asked, so one walk asks each button at most once.
    const size_t b = (*walk_)++;
    if (buttons_[b].CreatePuzzleObj()) return b;
  }
  walk_.reset();
  return std::nullopt;
}

}  // namespace Vantora
