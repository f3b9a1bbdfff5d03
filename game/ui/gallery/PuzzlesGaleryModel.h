#pragma once
// The gallery as data: one section per shown pack of the catalogue in its order, level numbers running
// across them, the stored solutions marked, and the lookups the main scene asks for (level number of a
// puzzle, the button of the next puzzle). The gallery widgets show it; they decide nothing themselves.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/content/PackInfoDictionary.h"
#include "game/content/PuzzleData.h"
#include "game/core/UserProgress.h"
#include "game/ui/gallery/PackSectionModel.h"

namespace Vantora {

class PuzzlesGaleryModel {
 public:
  struct ButtonRef {
    size_t section = 0;
    size_t button = 0;
    bool operator==(const ButtonRef&) const = default;
  };
  // An entry of the gallery's pack index, in gallery order. A nested pack placed in a section is listed under
  // its own UID as an index onto that section's nested buttons (it is never shown itself).
  struct PackView {
    std::string key;
    size_t section = 0;
    bool isNestedIndex = false;
  };

  // Builds every section. Packs that are missing, not available or nested get none. `progress` receives an
  // empty record for every nested pack that has none.
  void Init(const PackInfoDictionary& catalogue, ShardgramTypeDefs::UserProfile::UserProgress& progress,
            int64_t solvedPuzzles);

  const std::vector<PackSectionModel>& Sections() const { return sections_; }
  PackSectionModel& Section(size_t i) { return sections_[i]; }
  const std::vector<PackView>& PackViews() const { return packViews_; }
  const PuzzleButtonModel& Button(const ButtonRef& ref) const { return sections_[ref.section].Buttons()[ref.button]; }
  PuzzleButtonModel& Button(const ButtonRef& ref) { return sections_[ref.section].Button(ref.button); }

  // Marks every stored solution (not new). Returns the buttons whose pictures are to be built now, in order:
  // only those of sections on screen, which at start-up is none.
  std::vector<ButtonRef> UpdateAllSolvedPuzzles(const ShardgramTypeDefs::UserProfile::UserProgress& progress);
  // A fresh solve: the button shows its stars (new), then every section refreshes its title and locks.
  // Returns the button when its picture is to be built now.
  std::optional<ButtonRef> SetPuzzleSolved(const std::string& packUID, const std::string& puzzleUID, uint8_t difficulty,
                                           int64_t solvedPuzzles);
  // The level index of a puzzle (0-based), -1 for nested puzzles and unknown ones.
  int GetPuzzleLevelNum(const std::string& packUID, const std::string& puzzleUID) const;
  // The button of a puzzle, matched by both UIDs, walking the pack index in order; nullopt when none.
  std::optional<ButtonRef> GetNextPuzzleButtonView(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const;
  // The player opens the nested-pack slot of a section: its rows are placed and indexed. False when the
  // section has no slot.
  bool OpenNestedPack(size_t section);

  // Buttons per row in every section (more on a wide screen); false when nothing changed.
  bool SetColumns(int columns);

  // Visibility of every section (as GalleryVisibility computes it); sections that come into view start
  // their picture walk.
  void SetSectionsVisible(const std::vector<bool>& visible);
  // One step of every section's picture walk: at most one picture per visible section.
  std::vector<ButtonRef> BuildPicturesThisFrame();

 private:
  void AddNestedPackButtonsToGallery(const std::string& packUID, size_t section);
  const PackView* FindView(const std::string& key) const;

  std::vector<PackSectionModel> sections_;
  std::vector<PackView> packViews_;
  std::unordered_map<std::string, size_t> viewIndex_;
};

}  // namespace Vantora
