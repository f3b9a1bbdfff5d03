#pragma once
// The gallery's list of pack sections: one section widget per section of the gallery's model, in catalogue
// order, under the scrolling content. Solves reach the model here and the sections follow. The rows hold as
// many tiles as the content's width takes (two on a portrait phone, more in a landscape window).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/content/PuzzleData.h"
#include "game/ui/gallery/GallerySources.h"
#include "game/ui/gallery/PuzzleClickCallback.h"
#include "game/ui/gallery/PuzzlesGaleryModel.h"

namespace Vantora {

class PackViewContainer;
class PuzzleButtonView;

class PuzzlesGaleryView : public engine::Component {
 public:
  std::shared_ptr<engine::ObjectTemplate> PackViewContainerPrefab;
  engine::Ref<engine::RectTransform> PacksContainer;
  REFLECT(PuzzlesGaleryView, PackViewContainerPrefab, PacksContainer)

  // Where the catalogue, progress and bundles come from; the game's managers when unset.
  GallerySources Sources;

  // Free width at each side of the widest row.
  static constexpr float SIDE_MARGIN = 64.f;

  void Init(PuzzleClickCallback ClickCallback);
  // Tiles per row for a content `width` with tiles `tileWidth` wide; never below the portrait row's two.
  static int ColumnsFor(float width, float tileWidth);
  // The catalogue changed under the gallery ("My pictures" got or lost a picture): every section is made anew
  // from it with the same click callback, and the stored solutions are marked again.
  void Rebuild();
  // Marks every stored solution, one frame after each picture built now.
  engine::Routine UpdateAllSolvedPuzzles();
  void SetPuzzleSolved(const std::string& PackUID, const std::string& PuzzleUID, uint8_t Difficulty);
  int GetPuzzleLevelNum(const std::string& PackUID, const std::string& PuzzleUID) const;
  // Forwarded to the section of the puzzle's pack (a nested pack's is its parent's) and on to its button.
  void SetPuzzleCanPlay(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const;
  PuzzleButtonView* GetNextPuzzleButtonView(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const;

  const std::shared_ptr<PuzzlesGaleryModel>& Model() const { return model_; }
  // Section widgets by model section, in gallery order.
  const std::vector<engine::Ref<PackViewContainer>>& PackViews() const { return sections_; }
  PackViewContainer* Section(const std::string& packUID) const;
  PuzzleButtonView* ButtonView(const PuzzlesGaleryModel::ButtonRef& ref) const;

  void OnLateUpdate() override;

 private:
  // Regroups the rows when the content's width takes another number of tiles.
  void FitColumns();

  std::shared_ptr<PuzzlesGaleryModel> model_;
  std::vector<engine::Ref<PackViewContainer>> sections_;
  GallerySources sources_;
  PuzzleClickCallback clickCallback_;
  std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProgress> progress_;
};

}  // namespace Vantora
