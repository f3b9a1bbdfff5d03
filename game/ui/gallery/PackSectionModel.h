#pragma once
// One pack section of the gallery: its progress title, its buttons in rows (of two on a portrait screen, more
// where the screen is wide), and the nested-pack slot or the nested pack's rows placed inside it. What the
// section widget shows, computed without widgets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/content/PackInfo.h"
#include "game/content/PackInfoDictionary.h"
#include "game/core/UserProgress.h"
#include "game/ui/gallery/PackProgressTitle.h"
#include "game/ui/gallery/PuzzleButtonModel.h"

namespace Vantora {

class PackSectionModel {
 public:
  using PackInfo = ShardgramTypeDefs::Puzzles::PackInfo;
  using PackProgress = ShardgramTypeDefs::UserProfile::PackProgress;

  static constexpr int NUM_COLUMNS = 2;  // a portrait screen's row

  // A child of the section's vertical holder, in holder order.
  struct Child {
    enum class Kind { ROW, NESTED_SLOT };
    Kind kind = Kind::ROW;
    std::vector<size_t> buttons;  // indices into Buttons(); empty for the slot
    bool isNestedRow = false;
  };

  // The slot of a nested pack not opened yet.
  struct NestedSlot {
    const PackInfo* pack = nullptr;
    std::shared_ptr<PackProgress> progress;
  };

  // Builds the section of `pack`. `index` is the running level index of the gallery and moves on by the
  // pack's puzzle count. A nested pack missing from `catalogue` is logged and gets no slot; a nested pack
  // without a progress record gets an empty one appended to `progress`.
  PackSectionModel(int& index, const PackInfo& pack, const PackInfoDictionary& catalogue,
                   ShardgramTypeDefs::UserProfile::UserProgress& progress, int64_t solvedPuzzles);

  const std::string& PackUID() const { return pack_->packUID; }
  const PackInfo& Pack() const { return *pack_; }
  const PackProgressTitle& Title() const { return title_; }
  bool IsLocked() const { return isLocked_; }
  const std::vector<PuzzleButtonModel>& Buttons() const { return buttons_; }
  PuzzleButtonModel& Button(size_t i) { return buttons_[i]; }
  const std::vector<Child>& Children() const { return children_; }
  const std::optional<NestedSlot>& NestedPack() const { return nestedSlot_; }
  // Buttons of the nested pack once placed here; empty (and HasNestedPuzzleViews false) before.
  const std::vector<size_t>& NestedPuzzleViews() const { return nestedButtons_; }
  bool HasNestedPuzzleViews() const { return hasNested_; }
  // The nested pack whose puzzles are placed here (its name heads their rows); null before.
  const PackInfo* OpenedNestedPack() const { return openedNested_; }

  // The button of `puzzleUID` among all buttons (own first), or -1 / nullopt.
  std::optional<size_t> FindButton(const std::string& puzzleUID) const;
  std::optional<size_t> FindNestedButton(const std::string& puzzleUID) const;
  // Level index of the first button of that puzzle, or -1.
  int GetLevelIndex(const std::string& puzzleUID) const;

  // Marks a button solved. False, with the error logged, when the section has no such button. True only when
  // the section is on screen and the button's picture is to be built now.
  bool SetPuzzleSolved(const std::string& puzzleUID, uint8_t difficulty, bool isSolved, bool isNew);
  // The nested-pack index registered under the nested pack's own UID sees only the nested buttons.
  bool SetNestedPuzzleSolved(const std::string& puzzleUID, uint8_t difficulty, bool isSolved, bool isNew);
  // Title and locks after the solved count changed; nested buttons are never locked.
  void UpdateAndUnlockIfNeed(int64_t solvedPuzzles);
  // Places the nested pack's rows after the first (own puzzle count / (2 * columns)) rows, half-way down the
  // pack, and removes the slot. False when there is nothing to open (no slot, or opened already).
  bool OpenNestedPack();
  // Buttons per row; the rows are regrouped in the same order (the slot still ends the section). False when
  // nothing changed.
  bool SetColumns(int columns);
  int Columns() const { return columns_; }

  // Visibility as the section's checker reports it. Coming into view starts a walk over the buttons that
  // builds the missing pictures, one per call of BuildNextPicture.
  void OnBecameVisibleCustom(bool isVisible);
  bool IsVisible() const { return isVisible_; }
  // The next button whose picture is to be built now, or nullopt when the walk is over or the section is
  // off screen. Buttons that have a picture or are unsolved cost nothing.
  std::optional<size_t> BuildNextPicture();

 private:
  size_t AddButton(std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> puzzle, int index, bool nested);
  void LayOutRows();
  void CreateNestedPuzzles(const PackInfo& nested);
  bool MarkSolved(size_t button, uint8_t difficulty, bool isSolved, bool isNew);

  const PackInfo* pack_;
  PackProgressTitle title_;
  bool isLocked_ = false;
  std::vector<PuzzleButtonModel> buttons_;
  std::unordered_map<std::string, size_t> byUID_;
  std::unordered_map<std::string, size_t> nestedByUID_;
  std::vector<Child> children_;
  std::optional<NestedSlot> nestedSlot_;
  std::vector<size_t> nestedButtons_;
  std::vector<bool> isNestedButton_;
  const PackInfo* openedNested_ = nullptr;
  bool hasNested_ = false;
  bool isVisible_ = false;
  int columns_ = NUM_COLUMNS;
  std::optional<size_t> walk_;  // next button of the picture walk
};

}  // namespace Vantora
