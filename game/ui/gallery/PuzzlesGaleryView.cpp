/*
 * Creates the gallery's section widgets from a template and keeps them in step with a
 * PuzzlesGaleryModel. Init builds the model, fits the columns and makes one widget per section;
 * UpdateAllSolvedPuzzles then marks the stored solutions and adds their pictures over several
 * frames. Changes go to the model first, then the widgets repaint, and last come the pictures the
 * model asked for. The widget list runs parallel to the model's sections, so a position returned
 * by the model leads straight to its tile.
 */
#include "game/ui/gallery/PuzzlesGaleryView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/gallery/PuzzleButtonView.h"

namespace Vantora {

void PuzzlesGaleryView::Init(PuzzleClickCallback ClickCallback) {
  // Kept so that Rebuild can run Init again with the same callback.
  clickCallback_ = ClickCallback;
  sources_ = Sources.WithDefaults();
  model_ = std::make_shared<PuzzlesGaleryModel>();
  sections_.clear();
  const PackInfoDictionary* catalogue = sources_.Catalogue();
  std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProgress> progress = sources_.Progress();
  if (!catalogue) {
    engine::Log::Error("Gallery: no pack catalogue; the gallery stays empty");
    return;
  }
  // Without stored progress the gallery still shows, with nothing solved.
  if (!progress) progress = std::make_shared<ShardgramTypeDefs::UserProfile::UserProgress>();
  // Held as a member because UpdateAllSolvedPuzzles reads it later, after Init has returned.
  progress_ = progress;
  model_->Init(*catalogue, *progress, sources_.NumSolvedPuzzles());
  // Done before any widget exists, so the sections are laid out with the right number of columns
  // from the start.
  FitColumns();
  if (!PackViewContainerPrefab || !PackViewContainerPrefab->Root() || !PacksContainer) {
    engine::Log::Error("Gallery: no section template or content; the packs are not shown");
    return;
  }
  // Sized up front so that slot and section number agree. A slot stays null when its widget could
  // not be made, which is why the loops over sections_ test each entry.
  sections_.resize(model_->Sections().size());
  for (const PuzzlesGaleryModel::PackView& view : model_->PackViews()) {
    // A nested pack has no widget of its own; its buttons belong to the section that hosts it.
    if (view.isNestedIndex) continue;
    engine::GameObject* copy =
        GetWorld()->Instantiate(*PackViewContainerPrefab->Root(), &PacksContainer->GetTransform());
    auto* section = copy->GetComponent<PackViewContainer>();
    if (!section) {
      engine::Log::Error("Gallery: the section template carries no PackViewContainer");
      GetWorld()->Destroy(copy);
      continue;
    }
    section->Init(model_, view.section, ClickCallback, this, sources_);
    sections_[view.section] = section;
  }
}

void PuzzlesGaleryView::Rebuild() {
  for (const auto& section : sections_) {
    if (!section) continue;
    // Gone at the end of the frame; renamed now, so a script's path finds the new section at once.
    section->GetGameObject().SetName("Pack_gone");
    GetWorld()->Destroy(&section->GetGameObject());
  }
  sections_.clear();
  Init(clickCallback_);
  // Must follow Init, since the routine works on the new model and the new widgets.
  StartRoutine(UpdateAllSolvedPuzzles());
  engine::Log::Info("Gallery: rebuilt with " + std::to_string(sections_.size()) + " sections");
}

// All solutions are marked and repainted in one go, so stars appear together; only the pictures
// are spread out, one per frame, to avoid a long stall. Ten pictures take ten frames.
engine::Routine PuzzlesGaleryView::UpdateAllSolvedPuzzles() {
  if (!model_ || !progress_) co_return;
  const std::vector<PuzzlesGaleryModel::ButtonRef> pictures = model_->UpdateAllSolvedPuzzles(*progress_);
  for (const auto& section : sections_)
    if (section) section->RefreshButtons();
  for (const PuzzlesGaleryModel::ButtonRef& ref : pictures) {
    // The tile is looked up anew after each wait, because a rebuild may have replaced or emptied
    // the sections meanwhile.
    if (PuzzleButtonView* view = ButtonView(ref)) view->BuildPuzzleObj();
    co_await engine::NextFrame{};
  }
}

// The solved total is read during this call, so the caller must have recorded the solve beforehand
// for packs it unlocks to open now.
void PuzzlesGaleryView::SetPuzzleSolved(const std::string& PackUID, const std::string& PuzzleUID, uint8_t Difficulty) {
  if (!model_) return;
  const std::optional<PuzzlesGaleryModel::ButtonRef> picture =
      model_->SetPuzzleSolved(PackUID, PuzzleUID, Difficulty, sources_.NumSolvedPuzzles());
  for (const auto& section : sections_)
    if (section) section->UpdateAndUnlockIfNeed();
  if (picture)
    if (PuzzleButtonView* view = ButtonView(*picture)) view->BuildPuzzleObj();
}

int PuzzlesGaleryView::ColumnsFor(float width, float tileWidth) {
  const float spacing = PackViewContainer::ROW_SPACING;
  if (tileWidth <= 0.f) return PackSectionModel::NUM_COLUMNS;
  // A row of n tiles has only n - 1 gaps, so one spacing is added to the width before dividing.
  // With a margin of 20 and a spacing of 10, a width of 1000 and tiles of 300 give 970 / 310,
  // rounded down to 3. The result never drops below NUM_COLUMNS.
  const int fit = static_cast<int>(std::floor((width - 2.f * SIDE_MARGIN + spacing) / (tileWidth + spacing)));
  return std::max(PackSectionModel::NUM_COLUMNS, fit);
}

void PuzzlesGaleryView::FitColumns() {
  if (!model_ || !PacksContainer || !PackViewContainerPrefab || !PackViewContainerPrefab->Root()) return;
  const auto* section = PackViewContainerPrefab->Root()->GetComponent<PackViewContainer>();
  const float width = PacksContainer->Size().x;
  // The width can be zero before the first layout; the next late update tries again.
  if (!section || width <= 0.f) return;
  // Stops here when the count is unchanged, which keeps the check made every frame from laying out
  // the sections again.
  if (!model_->SetColumns(ColumnsFor(width, section->TileWidth()))) return;
  for (const auto& view : sections_)
    if (view) view->OnColumnsChanged();
}

// Checked every frame so that a resized or turned screen is picked up without an event.
void PuzzlesGaleryView::OnLateUpdate() { FitColumns(); }

int PuzzlesGaleryView::GetPuzzleLevelNum(const std::string& PackUID, const std::string& PuzzleUID) const {
  return model_ ? model_->GetPuzzleLevelNum(PackUID, PuzzleUID) : -1;
}

void PuzzlesGaleryView::SetPuzzleCanPlay(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const {
  if (!model_) return;
  for (const PuzzlesGaleryModel::PackView& view : model_->PackViews()) {
    // Nested entries count here too and lead to the hosting section. The bounds test covers a
    // gallery whose model was built but whose widgets were not.
    if (view.key != puzzle.packUID || view.section >= sections_.size()) continue;
    if (PackViewContainer* section = sections_[view.section].Get()) section->SetPuzzleCanPlay(puzzle);
    return;
  }
}

PuzzleButtonView* PuzzlesGaleryView::GetNextPuzzleButtonView(
    const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const {
  if (!model_) return nullptr;
  const std::optional<PuzzlesGaleryModel::ButtonRef> ref = model_->GetNextPuzzleButtonView(puzzle);
  return ref ? ButtonView(*ref) : nullptr;
}

PackViewContainer* PuzzlesGaleryView::Section(const std::string& packUID) const {
  if (!model_) return nullptr;
  // Unlike SetPuzzleCanPlay, this skips nested entries, so the UID of a nested pack gives null and
  // not its host.
  for (const PuzzlesGaleryModel::PackView& view : model_->PackViews())
    if (!view.isNestedIndex && view.key == packUID && view.section < sections_.size())
      return sections_[view.section].Get();
  return nullptr;
}

PuzzleButtonView* PuzzlesGaleryView::ButtonView(const PuzzlesGaleryModel::ButtonRef& ref) const {
  // The model may know a button that has no widget, so callers must expect null.
  if (ref.section >= sections_.size() || !sections_[ref.section]) return nullptr;
  return sections_[ref.section]->ButtonView(ref.button);
}

}  // namespace Vantora
