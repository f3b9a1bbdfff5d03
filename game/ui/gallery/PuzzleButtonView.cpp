/*
 * Paints one gallery tile from a PuzzleButtonModel and passes changes and clicks on. Init gives
 * the tile a model of its own, while Bind points it at a button inside the shared gallery model;
 * after that both kinds are reached through MutableModel, so the other methods need not know which
 * one they have. The setters for lock, solved state and bonus badge change the model first and
 * then repaint the widgets with Refresh. The solved picture works differently: it is a child
 * object that BuildPuzzleObj adds once, after the model has decided that it is due.
 */
#include "game/ui/gallery/PuzzleButtonView.h"

#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/ui/IMainSceneController.h"
#include "game/ui/gallery/GallerySources.h"
#include "game/ui/gallery/PuzzlesGaleryModel.h"

namespace Vantora {

namespace {
// A single empty puzzle that lives as long as the program, so PuzzleData() can return a valid
// reference even for a tile without a model or puzzle.
const ShardgramTypeDefs::Puzzles::PuzzleData& NoPuzzle() {
  static const ShardgramTypeDefs::Puzzles::PuzzleData none;
  return none;
}

// Accepts an unset reference, so a template that lacks a sticker or mark can go through the same
// Refresh.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void PuzzleButtonView::Init(int index, std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> puzzle,
                            PuzzleClickCallback ClickCallback) {
  gallery_.reset();
  own_ = std::make_unique<PuzzleButtonModel>(index, std::move(puzzle));
  WireClick(std::move(ClickCallback));
  SetPuzzleCanPlay(PuzzleData());
  Refresh();
}

void PuzzleButtonView::Bind(std::shared_ptr<PuzzlesGaleryModel> gallery, size_t section, size_t buttonIndex,
                            PuzzleClickCallback ClickCallback) {
  // Cleared because MutableModel looks at own_ first: a model left from an earlier Init would hide
  // the gallery's.
  own_.reset();
  gallery_ = std::move(gallery);
  section_ = section;
  buttonIndex_ = buttonIndex;
  WireClick(std::move(ClickCallback));
  SetPuzzleCanPlay(PuzzleData());
  Refresh();
}

void PuzzleButtonView::WireClick(PuzzleClickCallback ClickCallback) {
  // The listener is added once per tile. A later Init or Bind swaps the model but keeps the first
  // callback; while the button is unset nothing is marked as wired, so a later call can still do
  // it.
  if (!button || wired_) return;
  wired_ = true;
  engine::Ref<PuzzleButtonView> self(this);
  // The callback first, then the sound.
  button->onClick.Add(
      [self, cb = std::move(ClickCallback)] {
        // The puzzle is read at click time, not captured when wiring, so a tile bound anew reports
        // what it shows now. A tile without a model ignores the click.
        PuzzleButtonView* view = self.Get();
        if (!view || !view->Model()) return;
        if (cb) cb(view->PuzzleData(), view);
        // Asked for again because the callback may have destroyed the tile.
        if (auto* v = self.Get()) v->ClickSound();
      },
      this);
}

// Resolves the section and button positions on every call instead of caching a pointer, because
// the gallery model clears and refills its sections in Init. Positions out of range give null,
// which callers treat as "no model".
PuzzleButtonModel* PuzzleButtonView::MutableModel() const {
  if (own_) return own_.get();
  if (!gallery_ || section_ >= gallery_->Sections().size()) return nullptr;
  PackSectionModel& section = gallery_->Section(section_);
  return buttonIndex_ < section.Buttons().size() ? &section.Button(buttonIndex_) : nullptr;
}

const PuzzleButtonModel* PuzzleButtonView::Model() const { return MutableModel(); }

void PuzzleButtonView::Refresh() {
  const PuzzleButtonModel* m = Model();
  if (!m) return;
  if (button) button->SetInteractable(m->ButtonEnabled());
  SetActive(OpenStateView, m->OpenStateActive());
  SetActive(LockStateView, m->LockStateActive());
  if (NumberLabel) {
    // The text is one above the index: index 4 reads "5". Below 0 the text is left alone and the
    // label is hidden.
    if (m->Index() >= 0) NumberLabel->SetText(m->NumberText());
    NumberLabel->GetGameObject().SetActive(m->NumberLabelActive() && m->Index() >= 0);
  }
  SetActive(forBonusSticker, m->BonusStickerActive());
  // The mark needs both the badge and zero stars, so it goes away as soon as a solve lights the
  // first star.
  SetActive(BonusMark, m->BonusStickerActive() && m->StarsLit() == 0);
  SetActive(forAdsSticker, false);
  const int lit = m->StarsLit();
  if (lit > 0 && !StarImages.empty()) {
    if (BackgroundImage) BackgroundImage->SetEnabled(false);
    SetActive(DifficultyImage, true);
    // Stars are only switched on here, which suffices because StarsLit never falls. Difficulty 1
    // gives StarsLit 2, so images 0 and 1 light up and image 2 stays as the template has it.
    for (size_t i = 0; i < StarImages.size(); ++i)
      if (StarImages[i] && static_cast<int>(i) < lit) StarImages[i]->SetEnabled(true);
  } else if (lit == 0) {
    SetActive(DifficultyImage, false);
  }
  if (CanvasGroup) {
    // Hiding works by transparency and lets clicks pass through; the object itself stays active.
    CanvasGroup->alpha = m->IsHidden ? 0.f : 1.f;
    CanvasGroup->blocksRaycasts = !m->IsHidden;
  }
}

void PuzzleButtonView::SetLock(bool isLocked) {
  if (auto* m = MutableModel()) m->SetLock(isLocked);
  Refresh();
}

void PuzzleButtonView::SetSolved(bool isSolved, uint8_t difficulty, bool isNew) {
  if (auto* m = MutableModel()) m->SetSolved(isSolved, difficulty, isNew);
  Refresh();
}

bool PuzzleButtonView::CreatePuzzleObj() {
  PuzzleButtonModel* m = MutableModel();
  // The model sets its flag in this call, so it answers true only once per tile.
  if (!m || !m->CreatePuzzleObj()) return false;
  BuildPuzzleObj();
  return true;
}

void PuzzleButtonView::BuildPuzzleObj() {
  // Checks for the child itself, not the model's flag: the flag is already set when this runs, so
  // testing it would stop every build.
  if (!OpenStateView || PuzzleObjImage()) return;
  const PuzzleButtonModel* m = Model();
  if (!m || !m->PuzzleData()) return;
  std::shared_ptr<engine::Mesh> mesh;
  // A MeshSource set on the tile wins; the game's own source is asked only without one.
  if (MeshSource)
    mesh = MeshSource(m->PuzzleUID(), m->PackUID());
  else if (auto source = GallerySources::FromGame().PuzzleMesh)
    mesh = source(m->PuzzleUID(), m->PackUID());
  engine::GameObject* object = OpenStateView->AddChild(engine::GameObject::CreateDetached(PICTURE_NAME));
  auto* rect = object->AddComponent<engine::RectTransform>();
  // The picture's box shrinks by the picture's scale, so on screen it spans PictureSize.
  rect->SetSizeDelta({PictureSize / PICTURE_SCALE, PictureSize / PICTURE_SCALE});
  auto* graphic = object->AddComponent<engine::MeshGraphic>();
  graphic->fitToRect = true;
  graphic->raycastTarget = false;
  graphic->material = objMaterial;
  graphic->SetMesh(std::move(mesh));
  rect->SetAnchoredPosition({PICTURE_X, PICTURE_Y});
  // With the default PictureSize the box is 320 / 41, about 7.8 units, and this scale brings it
  // back to 320 on screen.
  object->GetTransform().SetLocalScale({PICTURE_SCALE, PICTURE_SCALE, PICTURE_SCALE});
  // Depth is set last and x and y are read back first, so the anchored position chosen above is
  // kept.
  const engine::Vec3 p = object->GetTransform().LocalPosition();
  object->GetTransform().SetLocalPosition({p.x, p.y, PICTURE_Z});
}

// The picture is found by its name under the open state, so renaming the child would let
// BuildPuzzleObj add a second one.
engine::GameObject* PuzzleButtonView::PuzzleObjImage() const {
  if (!OpenStateView) return nullptr;
  engine::Transform* t = OpenStateView->GetTransform().Find(PICTURE_NAME);
  return t ? &t->Owner() : nullptr;
}

bool PuzzleButtonView::SetPuzzleCanPlay(const ShardgramTypeDefs::Puzzles::PuzzleData&) {
  SetActive(forAdsSticker, false);
  return false;
}

void PuzzleButtonView::SetBonusIcon(bool show) {
  if (auto* m = MutableModel()) m->SetBonusIcon(show);
  Refresh();
}

void PuzzleButtonView::SetHide(bool IsHide) {
  if (auto* m = MutableModel()) m->SetHide(IsHide);
  // Written directly and not through Refresh, so that a copy without a model can be hidden and
  // shown too.
  if (CanvasGroup) {
    CanvasGroup->alpha = IsHide ? 0.f : 1.f;
    CanvasGroup->blocksRaycasts = !IsHide;
  }
}

// Touches the widget only; the next Refresh shows the label again if the model still wants it.
void PuzzleButtonView::HideNumberLabel() {
  if (NumberLabel) NumberLabel->GetGameObject().SetActive(false);
}

void PuzzleButtonView::ClickSound() {
  if (SoundManager::Exist()) SoundManager::Instance()->PlaySound(SoundType::GALLERY_CLICK, -1, 0.f);
}

void PuzzleButtonView::OnEnable() {
  PuzzleButtonModel* m = MutableModel();
  if (!m) return;
  // Read before OnBecameActive, which clears the flag in the model; without this the CanvasGroup
  // would stay transparent.
  const bool wasHidden = m->IsHidden;
  const bool celebrate = m->OnBecameActive();
  if (wasHidden) SetHide(false);
  if (!celebrate) return;
  if (IMainSceneController* controller = IMainSceneController::Current()) controller->PlayNewSolvedVFX(GetTransform());
}

// Without a model these getters fall back to -1 or false, the same values a fresh unsolved button
// outside the numbering would give.
int PuzzleButtonView::Index() const { return Model() ? Model()->Index() : -1; }
int PuzzleButtonView::Difficulty() const { return Model() ? Model()->Difficulty() : -1; }
bool PuzzleButtonView::IsBonusLevel() const { return Model() && Model()->IsBonusLevel(); }
bool PuzzleButtonView::IsSolved() const { return Model() && Model()->IsSolved; }
bool PuzzleButtonView::IsHidden() const { return Model() && Model()->IsHidden; }
bool PuzzleButtonView::IsNew() const { return Model() && Model()->IsNew; }
bool PuzzleButtonView::IsPuzzleObjImageCreated() const { return Model() && Model()->IsPuzzleObjImageCreated; }

const ShardgramTypeDefs::Puzzles::PuzzleData& PuzzleButtonView::PuzzleData() const {
  const PuzzleButtonModel* m = Model();
  return m && m->PuzzleData() ? *m->PuzzleData() : NoPuzzle();
}

// Shares ownership, for callers that must keep the puzzle longer than the tile's model does.
std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> PuzzleButtonView::PuzzleDataPtr() const {
  const PuzzleButtonModel* m = Model();
  return m ? m->PuzzleData() : nullptr;
}

}  // namespace Vantora
