/*
 * Turns the pack catalogue into sections and keeps an index from pack UID to section, through
 * which solves and lookups find their button. Init must run first, since it fills the sections and
 * the index together; opening a nested pack later adds one more index entry onto an existing
 * section. Each index entry says whether its UID means the section's own buttons or its nested
 * ones, and the methods branch on that. Results come back as section and button positions, which
 * the widgets use to find the matching tile.
 */
#include "game/ui/gallery/PuzzlesGaleryModel.h"

#include "engine/log/Log.h"
#include "game/content/PuzzlePlayConditions.h"

namespace Vantora {

using ShardgramTypeDefs::Puzzles::PuzzlePlayConditions;

void PuzzlesGaleryModel::Init(const PackInfoDictionary& catalogue,
                              ShardgramTypeDefs::UserProfile::UserProgress& progress, int64_t solvedPuzzles) {
  sections_.clear();
  packViews_.clear();
  viewIndex_.clear();
  // Declared outside the loop and handed to each section in turn, so level numbers run on from
  // pack to pack.
  int index = 0;
  for (const auto& [key, pack] : catalogue) {
    if (!pack || pack->playCond == PuzzlePlayConditions::NOT_AVAILABLE || pack->isNested) continue;
    if (FindView(key)) {
      engine::Log::Warning("Gallery: the pack " + key + " is listed twice; shown once");
      continue;
    }
    sections_.emplace_back(index, *pack, catalogue, progress, solvedPuzzles);
    const size_t s = sections_.size() - 1;
    // The index stores the position the entry is about to take, so it must be filled before the
    // push_back. If the first pack has nested buttons, it takes entry 0, its nested pack entry 1
    // and the next pack entry 2, though that one is section 1.
    viewIndex_.emplace(key, packViews_.size());
    packViews_.push_back({key, s, false});
    if (sections_[s].HasNestedPuzzleViews()) AddNestedPackButtonsToGallery(pack->nestedPack, s);
  }
}

void PuzzlesGaleryModel::AddNestedPackButtonsToGallery(const std::string& packUID, size_t section) {
  // The first entry for a UID stays, which keeps packViews_ and viewIndex_ one to one.
  if (FindView(packUID)) {
    engine::Log::Warning("Gallery: the nested pack " + packUID + " is indexed already");
    return;
  }
  viewIndex_.emplace(packUID, packViews_.size());
  packViews_.push_back({packUID, section, true});
}

bool PuzzlesGaleryModel::SetColumns(int columns) {
  bool changed = false;
  // SetColumns stands before the "||" on purpose: the other way round, the first section that
  // changed would keep the rest from being updated.
  for (PackSectionModel& section : sections_) changed = section.SetColumns(columns) || changed;
  return changed;
}

// The pointer leads into packViews_ and holds only until the next entry is added or Init runs, so
// use it at once and don't store it.
const PuzzlesGaleryModel::PackView* PuzzlesGaleryModel::FindView(const std::string& key) const {
  auto it = viewIndex_.find(key);
  return it == viewIndex_.end() ? nullptr : &packViews_[it->second];
}

std::vector<PuzzlesGaleryModel::ButtonRef> PuzzlesGaleryModel::UpdateAllSolvedPuzzles(
    const ShardgramTypeDefs::UserProfile::UserProgress& progress) {
  std::vector<ButtonRef> pictures;
  for (const auto& pack : progress.packs) {
    if (!pack) continue;
    for (const auto& puzzle : pack->puzzles) {
      if (!puzzle) continue;
      // Looked up per puzzle, not per pack, so a record without puzzles, such as the empty ones
      // added for nested packs, logs no error.
      const PackView* view = FindView(pack->packUID);
      if (!view) {
        engine::Log::Error("OOPS! Cant find " + pack->packUID + " container!");
        continue;
      }
      PackSectionModel& section = sections_[view->section];
      const bool built = view->isNestedIndex
                             ? section.SetNestedPuzzleSolved(puzzle->puzzleUID, puzzle->difficulty, true, false)
                             : section.SetPuzzleSolved(puzzle->puzzleUID, puzzle->difficulty, true, false);
      if (built) {
        // The result is dereferenced unchecked, so the section may report a picture as due only
        // for a puzzle this same lookup finds.
        auto b =
            view->isNestedIndex ? section.FindNestedButton(puzzle->puzzleUID) : section.FindButton(puzzle->puzzleUID);
        pictures.push_back({view->section, *b});
      }
    }
  }
  return pictures;
}

std::optional<PuzzlesGaleryModel::ButtonRef> PuzzlesGaleryModel::SetPuzzleSolved(const std::string& packUID,
                                                                                 const std::string& puzzleUID,
                                                                                 uint8_t difficulty,
                                                                                 int64_t solvedPuzzles) {
  std::optional<ButtonRef> picture;
  if (const PackView* view = FindView(packUID)) {
    PackSectionModel& section = sections_[view->section];
    const bool built = view->isNestedIndex ? section.SetNestedPuzzleSolved(puzzleUID, difficulty, true, true)
                                           : section.SetPuzzleSolved(puzzleUID, difficulty, true, true);
    if (built) {
      auto b = view->isNestedIndex ? section.FindNestedButton(puzzleUID) : section.FindButton(puzzleUID);
      picture = ButtonRef{view->section, *b};
    }
  }
  // Runs over all sections, even when the pack was not found, because the total of solved puzzles
  // can unlock packs other than the one just played. It comes after the solve is marked, so titles
  // count it.
  for (PackSectionModel& section : sections_) section.UpdateAndUnlockIfNeed(solvedPuzzles);
  return picture;
}

int PuzzlesGaleryModel::GetPuzzleLevelNum(const std::string& packUID, const std::string& puzzleUID) const {
  const PackView* view = FindView(packUID);
  if (!view) return -1;
  const PackSectionModel& section = sections_[view->section];
  if (!view->isNestedIndex) return section.GetLevelIndex(puzzleUID);
  auto b = section.FindNestedButton(puzzleUID);
  return b ? section.Buttons()[*b].Index() : -1;
}

std::optional<PuzzlesGaleryModel::ButtonRef> PuzzlesGaleryModel::GetNextPuzzleButtonView(
    const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const {
  for (const PackView& view : packViews_) {
    const PackSectionModel& section = sections_[view.section];
    auto b = view.isNestedIndex ? section.FindNestedButton(puzzle.puzzleUID) : section.FindButton(puzzle.puzzleUID);
    // The section lookup goes by puzzle UID alone, so the pack is compared here; on a mismatch the
    // walk goes on to the next entry.
    if (b && section.Buttons()[*b].PackUID() == puzzle.packUID) return ButtonRef{view.section, *b};
  }
  return std::nullopt;
}

bool PuzzlesGaleryModel::OpenNestedPack(size_t section) {
  if (section >= sections_.size()) return false;
  PackSectionModel& s = sections_[section];
  if (!s.OpenNestedPack()) return false;
  // Indexed only after the section has really opened its slot; from then on solves in the nested
  // pack reach its buttons.
  AddNestedPackButtonsToGallery(s.Pack().nestedPack, section);
  return true;
}

void PuzzlesGaleryModel::SetSectionsVisible(const std::vector<bool>& visible) {
  // Sections are told only about a change, so one that stays in view does not start its picture
  // walk again. Sections beyond the end of a shorter list keep their state.
  for (size_t i = 0; i < sections_.size() && i < visible.size(); ++i)
    if (sections_[i].IsVisible() != visible[i]) sections_[i].OnBecameVisibleCustom(visible[i]);
}

std::vector<PuzzlesGaleryModel::ButtonRef> PuzzlesGaleryModel::BuildPicturesThisFrame() {
  std::vector<ButtonRef> built;
  // Each section advances on its own, so with three of them walking, one call returns up to three
  // buttons.
  for (size_t s = 0; s < sections_.size(); ++s)
    if (auto b = sections_[s].BuildNextPicture()) built.push_back({s, *b});
  return built;
}

}  // namespace Vantora
