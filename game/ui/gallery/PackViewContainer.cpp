/*
 * Shows one section of the gallery model as widgets and switches it between a download card, a
 * locked card and the pack's rows. Model() gives the state, and SyncChildren brings rows and
 * buttons in line with it. The checker drives the rest: near the view SetButtonsLive makes or
 * switches on the buttons, and on screen OnBecameVisibleCustom starts BuildPictures, which draws
 * one picture a frame. For a pack not registered yet, WaitForRegistration polls until
 * OnPackRegistered can swap the card for the rows. Init comes first; OnEnable does nothing before
 * it.
 */
#include "game/ui/gallery/PackViewContainer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/audio/ButtonClickSound.h"
#include "game/core/MyPictures.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "game/ui/UIManager.h"
#include "game/ui/gallery/NestedPack.h"
#include "game/ui/gallery/PuzzleButtonView.h"
#include "game/ui/gallery/PuzzlesGaleryModel.h"
#include "game/ui/gallery/PuzzlesGaleryView.h"
#include "game/ui/my_pictures/MyPicturesFlow.h"
#include "game/ui/panels/BuiltPanelParts.h"

namespace Vantora {

namespace {
constexpr float kRegistrationPollSec = 0.25f;
constexpr float kSizeProbeTimeoutSec = 10.f;

std::string Localised(const std::string& sid) {
  return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid;
}

// Does nothing when the object is missing or already in that state, so the Show methods can run
// again without switching objects needlessly.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void SetActive(engine::Component* c, bool active) {
  if (c && c->GetGameObject().ActiveSelf() != active) c->GetGameObject().SetActive(active);
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

// Null before Init has set the gallery, or when section_ lies past its sections. It is looked up
// anew at each call, so no member holds a pointer into the gallery's list.
PackSectionModel* PackViewContainer::Model() const {
  if (!gallery_ || section_ >= gallery_->Sections().size()) return nullptr;
  return &gallery_->Section(section_);
}

const ShardgramTypeDefs::Puzzles::PackInfo* PackViewContainer::PackInfo() const {
  const PackSectionModel* m = Model();
  return m ? &m->Pack() : nullptr;
}

bool PackViewContainer::IsVisible() const {
  const PackSectionModel* m = Model();
  return m && m->IsVisible();
}

void PackViewContainer::Init(std::shared_ptr<PuzzlesGaleryModel> gallery, size_t section,
                             PuzzleClickCallback ClickCallback, PuzzlesGaleryView* GaleryView, GallerySources sources) {
  gallery_ = std::move(gallery);
  section_ = section;
  galeryView_ = GaleryView;
  clickCallback_ = std::move(ClickCallback);
  sources_ = std::move(sources);
  PackSectionModel* m = Model();
  if (!m) return;

  GetGameObject().SetName("Pack_" + m->PackUID());
  LocaleText::Show(PackNameLabel.Get(), [sid = "SID_" + m->PackUID()] { return Localised(sid); });
  if (ProgressSlider) ProgressSlider->SetMaxValue(static_cast<float>(m->Pack().needToUnlock));
  ShowTitle();

  // Without an IsPackRegistered source the pack counts as registered and the download card is not
  // used.
  const bool registered = !sources_.IsPackRegistered || sources_.IsPackRegistered(m->PackUID());
  if (registered) {
    // The rows come out empty here and just hold their size; EnsureButtons fills them once the
    // section is near.
    SyncChildren();
    ShowLockedCard();
  } else {
    ShowDownload(true);
    ShowArriving(sources_.IsPackArriving && sources_.IsPackArriving(m->PackUID()));
    if (DownloadSizeLabel) DownloadSizeLabel->SetText("");
    if (DownloadImage && sources_.Sprite)
      if (auto sprite = sources_.Sprite(m->PackUID())) {
        DownloadImage->SetSprite(std::move(sprite));
        DownloadImage->SetColor(engine::Color::White());
      }
    if (DownloadButton) {
      engine::Ref<PackViewContainer> self(this);
      DownloadButton->onClick.Add(
          [self] {
            if (auto* s = self.Get()) s->OnDownloadClick();
          },
          this);
    }
  }

  // Without a checker nothing tells the section it is near the view: its buttons are made at once.
  if (!PackViewVisibilityChecker) SetButtonsLive(true);
  // An inactive section starts no routines here; OnEnable starts them when the gallery is shown.
  if (GetGameObject().ActiveInHierarchy()) {
    if (PackViewVisibilityChecker) StartChecker();
    if (downloadShown_) StartDownloadRoutines();
  }
  // Set last, so an OnEnable that comes earlier finds nothing to start and cannot run the routines
  // twice.
  isInitialised_ = true;
}

// Hooks two separate signals: near makes the buttons live ahead of time, visible starts the
// drawing of pictures. Both handlers reach the section through a Ref and do nothing once it is
// gone or destroyed.
void PackViewContainer::StartChecker() {
  engine::Ref<PackViewContainer> self(this);
  PackViewVisibilityChecker->onNearChanged = [self](bool near) {
    PackViewContainer* s = self.Get();
    if (s && !s->IsDestroyed()) s->SetButtonsLive(near);
  };
  // Run by the section: when the gallery is shown again the section is enabled before its checker is.
  StartRoutine(PackViewVisibilityChecker->Init([self](bool visible) {
    PackViewContainer* s = self.Get();
    if (s && !s->IsDestroyed()) s->OnBecameVisibleCustom(visible);
  }));
}

void PackViewContainer::ShowArriving(bool arriving) {
  arrivingShown_ = arriving;
  LocaleText::Show(DownloadTitleLabel.Get(),
                   [arriving] { return Localised(arriving ? "SID_DOWNLOADING" : "SID_DOWNLOAD_QUESTION"); });
  SetActive(DownloadButton.Get(), !arriving);
}

// Called by Init, by OnEnable, and by WaitForRegistration when an expected pack stops arriving.
// The size is asked for once, while the wait for registration is started each time, so the earlier
// wait must have ended by then.
void PackViewContainer::StartDownloadRoutines() {
  // A packaged pack on its way needs no download, so no size either.
  if (!sizeProbed_ && !arrivingShown_ && sources_.PackBundleUrl) {
    std::string url = sources_.PackBundleUrl(Model()->PackUID());
    if (!url.empty()) {
      // Both flags go up before the routine starts, because ProbeSize lowers them itself. An empty
      // address leaves them down, and the next call tries again.
      sizeProbed_ = true;
      probeRunning_ = true;
      StartRoutine(ProbeSize(std::move(url)));
    }
  }
  StartRoutine(WaitForRegistration());
}

void PackViewContainer::ShowTitle() {
  const PackSectionModel* m = Model();
  if (!m) return;
  const PackProgressTitle& t = m->Title();
  SetActive(TitleContainer, t.TitleContainerActive);
  SetActive(TitleContainerEmpty, t.TitleContainerEmptyActive);
  // The first section shows its spacer, so the widgets of the hidden title are left as they are.
  if (t.TitleContainerEmptyActive) return;
  if (ProgressLabel) {
    ProgressLabel->SetText(t.ProgressLabel);
    // The colour is set on opening and not set back, in step with IsOpenedLook, which does not
    // fall back either.
    if (t.IsOpenedLook) ProgressLabel->SetColor(openedColor);
  }
  SetActive(TitlePadlock, !t.IsOpenedLook);
  if (ProgressSlider) {
    ProgressSlider->SetMaxValue(static_cast<float>(t.SliderMax));
    ProgressSlider->SetValueWithoutNotify(static_cast<float>(t.SliderValue));
  }
  if (ProgressExplainLabel) {
    SetActive(ProgressExplainLabel.Get(), t.ProgressExplainActive);
    if (t.ProgressExplainActive)
      LocaleText::Show(ProgressExplainLabel.Get(), [n = t.PuzzlesToUnlock] {
        return LocaleManager::Exist() ? LocaleManager::Instance()->GetCount("SID_COMPLETE_TO_PROGRESS", n)
                                      : Replace("SID_COMPLETE_TO_PROGRESS", "{0}", std::to_string(n));
      });
  }
}

// The card and the rows exclude each other. downloadShown_ changes first because ShowLockedCard
// reads it to decide whether the rows or the locked card take the place of the download card.
void PackViewContainer::ShowDownload(bool show) {
  downloadShown_ = show;
  SetActive(DownloadContainer, show);
  SetActive(PacksContainer.Get(), !show);
  if (!show) ShowLockedCard();
}

// Picks between the locked card and the rows. A locked pack whose template has no LockedCard keeps
// showing its rows, with locked buttons.
void PackViewContainer::ShowLockedCard() {
  const PackSectionModel* m = Model();
  const bool show = m && m->IsLocked() && !downloadShown_ && LockedCard;
  if (LockedCard) SetActive(LockedCard, show);
  // While the download card is up, the rows stay hidden as ShowDownload left them.
  if (!downloadShown_) SetActive(PacksContainer.Get(), !show);
  lockedShown_ = show;
  if (show && buttonsLive_) BuildPreviews();
}

void PackViewContainer::BuildPreviews() {
  const PackSectionModel* m = Model();
  if (previewsBuilt_ || !m || !sources_.PuzzleMesh) return;
  // Raised before the meshes are asked for, so a mesh that is missing now is not asked for again.
  previewsBuilt_ = true;
  size_t own = 0;
  for (size_t b = 0; b < m->Buttons().size() && own < LockedPreviews.size(); ++b) {
    const PuzzleButtonModel& button = m->Buttons()[b];
    if (button.Index() < 0 || !LockedPreviews[own]) continue;  // a nested puzzle is not the pack's own
    // The slot is used up before the mesh is known: a puzzle without a mesh leaves its slot
    // unfilled, and the next puzzle goes to the next slot.
    engine::RectTransform& slot = *LockedPreviews[own++];
    std::shared_ptr<engine::Mesh> mesh = sources_.PuzzleMesh(button.PuzzleUID(), m->PackUID());
    if (!mesh) continue;
    slot.GetGameObject().SetActive(true);
    engine::GameObject* object = slot.GetGameObject().AddChild(engine::GameObject::CreateDetached("Preview"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    const float side = std::min(slot.sizeDelta.x, slot.sizeDelta.y) * PREVIEW_FILL;
    // As on a tile: the box shrinks by the picture's scale, so on screen it spans `side`.
    rect->SetSizeDelta({side / PuzzleButtonView::PICTURE_SCALE, side / PuzzleButtonView::PICTURE_SCALE});
    auto* graphic = object->AddComponent<engine::MeshGraphic>();
    graphic->fitToRect = true;
    // The picture must not catch clicks meant for what lies under it.
    graphic->raycastTarget = false;
    graphic->SetMesh(std::move(mesh));
    object->GetTransform().SetLocalScale(
        {PuzzleButtonView::PICTURE_SCALE, PuzzleButtonView::PICTURE_SCALE, PuzzleButtonView::PICTURE_SCALE});
    const engine::Vec3 p = object->GetTransform().LocalPosition();
    object->GetTransform().SetLocalPosition({p.x, p.y, PuzzleButtonView::PICTURE_Z});
  }
}

void PackViewContainer::EnsureButtons() {
  if (buttonsBuilt_ || downloadShown_) return;
  // SyncChildren makes buttons only with this flag up, so it is raised first. While the download
  // card is shown the method returns earlier and leaves the flag down, so OnPackRegistered can
  // still have the buttons made.
  buttonsBuilt_ = true;
  SyncChildren();
  RefreshButtons();
}

// Far from the view the buttons are switched off, not destroyed, so they keep their picture and
// state for the way back.
void PackViewContainer::SetButtonsLive(bool live) {
  // Missing buttons are made before buttonsLive_ changes: on the first approach they are created
  // switched off, and the loop below turns them on.
  if (live) EnsureButtons();
  if (live && lockedShown_) BuildPreviews();
  if (buttonsLive_ == live) return;
  buttonsLive_ = live;
  for (const ChildView& child : children_) {
    // The slot of an unopened nested pack is not a row and stays on. For a row its children are
    // switched, not the row itself, so its size still holds the scroll length.
    if (child.isSlot || !child.object) continue;
    engine::Transform& row = child.object->GetTransform();
    for (size_t i = 0; i < row.ChildCount(); ++i) row.ChildObject(i)->SetActive(live);
  }
}

float PackViewContainer::RowWidth(float tileWidth) const {
  const PackSectionModel* m = Model();
  const int columns = m ? m->Columns() : NUM_COLUMNS;
  // One gap fewer than tiles: three tiles of 460 make 1380 plus two spacings.
  return tileWidth * static_cast<float>(columns) + ROW_SPACING * static_cast<float>(columns - 1);
}

engine::GameObject* PackViewContainer::CreateRow() {
  engine::GameObject* row = PacksContainer->GetGameObject().AddChild(engine::GameObject::CreateDetached(ROW_NAME));
  row->AddComponent<engine::RectTransform>();
  // A row keeps the size of its buttons while they are switched off far from the view.
  if (PuzzleButtonViewPrefab && PuzzleButtonViewPrefab->Root())
    if (auto* tile = PuzzleButtonViewPrefab->Root()->GetComponent<engine::LayoutElement>()) {
      auto* size = row->AddComponent<engine::LayoutElement>();
      size->preferredHeight = tile->preferredHeight;
      size->preferredWidth = RowWidth(tile->preferredWidth);
    }
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = ROW_SPACING;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  // A last row that is not full stands centred under the others.
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  return row;
}

// Matches the widgets to the model's children. A row is recognised by its first button's index and
// the slot by its kind; what matches is moved from children_ to next, and what is left over is
// destroyed. Going from two columns to three turns {0, 1}, {2, 3}, {4} into {0, 1, 2}, {3, 4}: the
// first row stays, a new one is made for 3, and the old rows of 2 and 4 go.
void PackViewContainer::SyncChildren() {
  PackSectionModel* m = Model();
  if (!m || !PacksContainer) return;
  const auto& model = m->Children();
  std::vector<ChildView> next;
  next.reserve(model.size());
  for (const PackSectionModel::Child& child : model) {
    const bool isSlot = child.kind == PackSectionModel::Child::Kind::NESTED_SLOT;
    const size_t first = child.buttons.empty() ? SIZE_MAX : child.buttons.front();
    auto found = std::find_if(children_.begin(), children_.end(), [&](const ChildView& v) {
      return v.object && v.isSlot == isSlot && (isSlot || v.firstButton == first);
    });
    ChildView view;
    if (found != children_.end()) {
      view = *found;
      children_.erase(found);
      // Rows regrouped for another number of columns keep their size in step.
      if (!isSlot && view.object)
        if (auto* size = view.object->GetComponent<engine::LayoutElement>()) {
          const float width = RowWidth(TileWidth());
          if (size->preferredWidth != width) {
            size->preferredWidth = width;
            if (auto* rect = view.object->GetComponent<engine::RectTransform>()) rect->MarkLayoutDirty();
          }
        }
    } else if (isSlot) {
      view.isSlot = true;
      // Without a prefab the slot keeps its place in the list but has no object, and later steps
      // skip it.
      if (NestedPrefab && NestedPrefab->Root() && m->NestedPack()) {
        engine::GameObject* slot = GetWorld()->Instantiate(*NestedPrefab->Root(), &PacksContainer->GetTransform());
        view.object = slot;
        if (auto* nested = slot->GetComponent<Vantora::NestedPack>()) {
          nestedPack_ = nested;
          nested->Init(*m->NestedPack()->pack, m->NestedPack()->progress, this, sources_);
        }
      }
    } else {
      view.firstButton = first;
      view.object = CreateRow();
    }
    view.isNestedRow = child.isNestedRow;
    // Before EnsureButtons has run, rows are made and matched without their buttons. Reused rows
    // pass through here too, since regrouping changes what they hold.
    if (!isSlot && view.object && buttonsBuilt_) {
      for (size_t b : child.buttons) {
        if (b < buttonViews_.size() && buttonViews_[b]) {
          // A button regrouped into another row moves there, keeping its picture and state.
          engine::Transform& button = buttonViews_[b]->GetGameObject().GetTransform();
          engine::Transform& row = view.object->GetTransform();
          if (button.Parent() != &row) {
            engine::Transform* from = button.Parent();
            button.SetParent(&row, false);
            // Moving a child marks no layout: both rows and the button are placed again.
            for (engine::Transform* t : {from, &row, &button})
              if (auto* rect = t ? t->Owner().GetComponent<engine::RectTransform>() : nullptr) rect->MarkLayoutDirty();
          }
          // Sending each button to the end in the model's order leaves the row in that order,
          // whatever it held before.
          button.SetAsLastSibling();
          continue;
        }
        if (!PuzzleButtonViewPrefab || !PuzzleButtonViewPrefab->Root()) break;
        engine::GameObject* copy =
            GetWorld()->Instantiate(*PuzzleButtonViewPrefab->Root(), &view.object->GetTransform());
        if (!buttonsLive_) copy->SetActive(false);
        auto* button = copy->GetComponent<PuzzleButtonView>();
        if (!button) continue;
        // Named by its puzzle, so a scripted run finds it among the rows.
        copy->SetName("Puzzle_" + m->Buttons()[b].PuzzleUID());
        button->MeshSource = sources_.PuzzleMesh;
        button->Bind(gallery_, section_, b, clickCallback_);
        if (IsMyPictures()) AddDeleteBadge(*copy, m->Buttons()[b].PuzzleUID());
        // Nested rows stand in the middle but have the highest indices, so gaps appear. With 20
        // own buttons, button 20 can be made right after button 9; 10 to 19 are then empty until
        // their rows come.
        if (buttonViews_.size() <= b) buttonViews_.resize(b + 1);
        buttonViews_[b] = button;
        // With a repeated UID the button made first keeps the entry; buttonViews_ still reaches
        // the others by index.
        puzzleViews_.emplace(m->Buttons()[b].PuzzleUID(), button);
      }
    }
    next.push_back(view);
  }
  // What the model no longer lists (the opened slot) leaves the holder.
  for (ChildView& gone : children_)
    if (gone.object && !gone.object->IsDestroyQueued() && GetWorld()) GetWorld()->Destroy(gone.object.Get());
  // Replaced after the rows that matched nothing are destroyed; by then their buttons have moved
  // to the new rows and are not lost with them.
  children_ = std::move(next);
  // The opened bonus pack's rows come under its name, so they do not read as more of the pack's own.
  engine::GameObject* heading = nullptr;
  if (std::any_of(children_.begin(), children_.end(), [](const ChildView& v) { return v.isNestedRow; }))
    heading = EnsureNestedHeading();
  size_t sibling = 0;
  for (const ChildView& child : children_) {
    if (!child.object) continue;
    // The heading goes in before the first nested row and is then cleared, so the later nested
    // rows follow without another.
    if (heading && child.isNestedRow) {
      heading->GetTransform().SetSiblingIndex(sibling++);
      heading = nullptr;
    }
    child.object->GetTransform().SetSiblingIndex(sibling++);
  }
  // Comes after the buttons, because each one added or moved above lands behind the tile, which
  // has to stay last.
  PlaceAddTile();
  PacksContainer->MarkLayoutDirty();
}

// Made on first need and then reused at each sync. Null while no nested pack has been opened, as
// there is no name to show.
engine::GameObject* PackViewContainer::EnsureNestedHeading() {
  if (nestedHeading_) return nestedHeading_.Get();
  const PackSectionModel* m = Model();
  const ShardgramTypeDefs::Puzzles::PackInfo* nested = m ? m->OpenedNestedPack() : nullptr;
  if (!nested) return nullptr;
  engine::GameObject* heading =
      PacksContainer->GetGameObject().AddChild(engine::GameObject::CreateDetached(NESTED_HEADING_NAME));
  heading->AddComponent<engine::RectTransform>();
  auto* size = heading->AddComponent<engine::LayoutElement>();
  size->preferredHeight = NESTED_HEADING_HEIGHT;
  size->preferredWidth = RowWidth(TileWidth());
  auto* label = heading->AddComponent<engine::Text>();
  label->SetFontSize(NESTED_HEADING_FONT_SIZE);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(engine::Color::White());
  label->raycastTarget = false;
  // White on the backdrop with the soft shadow the pack titles use.
  auto* shadow = heading->AddComponent<engine::Shadow>();
  shadow->effectColor = engine::Color{0.118f, 0.165f, 0.29f, 0.4f};
  shadow->effectDistance = {0, -3};
  const std::string sid = "SID_" + nested->packUID;
  LocaleText::Show(label, [sid] { return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid; });
  nestedHeading_ = heading;
  return heading;
}

bool PackViewContainer::IsMyPictures() const {
  const PackSectionModel* m = Model();
  return m && m->PackUID() == MyPictures::PACK_UID;
}

// Puts the tile that adds a picture behind the last one. With two columns and five pictures the
// last row holds one, so the tile joins it; with six that row is full and the tile gets a row of
// its own, addRow_.
void PackViewContainer::PlaceAddTile() {
  if (!IsMyPictures() || !PacksContainer) return;
  const auto& model = Model()->Children();
  engine::GameObject* row = nullptr;
  // The model's count, not the row's: a row far from the view has its buttons still to make.
  if (!model.empty() && !children_.empty() && !children_.back().isSlot && children_.back().object &&
      model.back().buttons.size() < static_cast<size_t>(Model()->Columns()))
    row = children_.back().object.Get();
  // The tile is made anew on each call. The old one goes at once, so it does not count among the
  // row's children when the new one is placed last below.
  if (addTile_) GetWorld()->DestroyImmediate(addTile_.Get());
  if (row && addRow_) GetWorld()->DestroyImmediate(addRow_.Get());
  if (!row) {
    if (!addRow_) addRow_ = CreateRow();
    row = addRow_.Get();
    // addRow_ is not in children_, so the ordering in SyncChildren does not place it; it is sent
    // to the end here each time.
    row->GetTransform().SetSiblingIndex(PacksContainer->GetTransform().ChildCount() - 1);
  }
  float side = 460.f;
  if (PuzzleButtonViewPrefab && PuzzleButtonViewPrefab->Root())
    if (auto* tile = PuzzleButtonViewPrefab->Root()->GetComponent<engine::LayoutElement>()) side = tile->preferredWidth;

  using namespace BuiltPanelParts;
  engine::Button* button = &RoundedButton(ADD_TILE_NAME, row->GetTransform(), {0, 0}, {side, side}, kLight);
  engine::GameObject& tile = button->GetGameObject();
  engine::Transform& rect = tile.GetTransform();
  auto* size = tile.AddComponent<engine::LayoutElement>();
  size->preferredWidth = size->preferredHeight = side;
  // The plus and the caption scale with the tile: a side of 460 offsets the plus by 46 and the
  // caption by -138, and leaves the caption 420 wide.
  auto& plus = Element("Plus", rect, {0.5f, 0.5f}, {0, side * 0.1f}, {side * 0.6f, side * 0.5f});
  Label(plus, side * 0.42f, kAccentButton).SetText("+");
  auto& caption = Element("Label", rect, {0.5f, 0.5f}, {0, -side * 0.3f}, {side - 40, side * 0.22f});
  engine::Text& text = LocalisedLabel(caption, 44, kInk, "SID_MY_PICTURES_ADD");
  text.bestFit = true;
  text.minSize = 30;
  text.maxSize = 44;
  engine::Ref<PackViewContainer> self(this);
  button->onClick.Add(
      [self] {
        if (PackViewContainer* s = self.Get(); s && s->GetWorld()) MyPicturesFlow::Of(*s->GetWorld()).AddPicture();
      },
      this);
  addTile_ = &tile;
  rect.SetSiblingIndex(row->GetTransform().ChildCount() - 1);
}

void PackViewContainer::AddDeleteBadge(engine::GameObject& button, const std::string& puzzleUID) {
  using namespace BuiltPanelParts;
  // Placed from the tile's top right corner, inwards by half the badge and 8 more, which leaves a
  // gap of 8 to both edges.
  auto& rect =
      Element(DELETE_BADGE_NAME, button.GetTransform(), {1.f, 1.f},
              {-DELETE_BADGE_SIZE / 2 - 8, -DELETE_BADGE_SIZE / 2 - 8}, {DELETE_BADGE_SIZE, DELETE_BADGE_SIZE});
  auto& image = Image(rect, "button_rounded", kLight);
  // The badge needs its own hits, or a click on it would go to the puzzle's button underneath.
  image.raycastTarget = true;
  auto* badge = rect.GetGameObject().AddComponent<engine::Button>();
  badge->targetGraphic = &image;
  badge->pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
  rect.GetGameObject().AddComponent<ButtonClickSound>();
  auto& cross = Element("Label", rect.GetTransform(), {0.5f, 0.5f}, {0, 0}, {DELETE_BADGE_SIZE, DELETE_BADGE_SIZE});
  Label(cross, 64, kInk).SetText("×");
  // The handler takes a copy of the UID, since the string passed in need not live until the click.
  engine::Ref<PackViewContainer> self(this);
  badge->onClick.Add(
      [self, puzzleUID] {
        if (PackViewContainer* s = self.Get(); s && s->GetWorld())
          MyPicturesFlow::Of(*s->GetWorld()).AskDelete(puzzleUID);
      },
      this);
}

// Asking for the buttons makes them, even far from the view, so callers do not depend on
// scrolling. While the download card is shown the map stays empty.
const std::map<std::string, engine::Ref<PuzzleButtonView>>& PackViewContainer::PuzzleViews() {
  EnsureButtons();
  return puzzleViews_;
}

// Takes the model's button index. Null when that button has no widget, for example while the pack
// is still to be downloaded.
PuzzleButtonView* PackViewContainer::ButtonView(size_t modelButton) {
  EnsureButtons();
  return modelButton < buttonViews_.size() ? buttonViews_[modelButton].Get() : nullptr;
}

std::vector<PuzzleButtonView*> PackViewContainer::NestedPuzzleViews() {
  std::vector<PuzzleButtonView*> views;
  if (const PackSectionModel* m = Model())
    for (size_t b : m->NestedPuzzleViews())
      if (PuzzleButtonView* v = ButtonView(b)) views.push_back(v);
  return views;
}

// False also when the section has no button for the puzzle.
bool PackViewContainer::SetPuzzleCanPlay(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) {
  const auto& views = PuzzleViews();
  auto it = views.find(puzzle.puzzleUID);
  PuzzleButtonView* view = it == views.end() ? nullptr : it->second.Get();
  return view ? view->SetPuzzleCanPlay(puzzle) : false;
}

Vantora::NestedPack* PackViewContainer::NestedPack() const { return nestedPack_.Get(); }

void PackViewContainer::RefreshButtons() {
  for (const auto& view : buttonViews_)
    if (view) view->Refresh();
}

// Brings the widgets in line with the model's title and locks, so the model must be updated first.
// The rows sync behind the locked card as well, so on unlocking ShowLockedCard just swaps one for
// the other.
void PackViewContainer::UpdateAndUnlockIfNeed() {
  ShowTitle();
  RefreshButtons();
  if (lockedShown_) ShowLockedCard();
}

bool PackViewContainer::CreateNestedPuzzles() {
  // The model also indexes the opened pack's buttons under the nested pack's own UID.
  if (!gallery_ || !gallery_->OpenNestedPack(section_)) return false;
  // The slot is no longer in the model, so SyncChildren destroys its object; the reference is
  // dropped before that.
  nestedPack_.Reset();
  SyncChildren();
  // The new rows may already be on screen: walk again for pictures.
  if (IsVisible()) {
    // The model starts a walk when it goes from hidden to visible, so a section already on screen
    // is reported hidden once to make it start again at button 0.
    Model()->OnBecameVisibleCustom(false);
    OnBecameVisibleCustom(true);
  }
  return true;
}

int PackViewContainer::GetLevelIndex(const std::string& UID) const {
  const PackSectionModel* m = Model();
  return m ? m->GetLevelIndex(UID) : -1;
}

void PackViewContainer::OnBecameVisibleCustom(bool isVisible) {
  PackSectionModel* m = Model();
  if (!m) return;
  // A pack still to be downloaded has no buttons to draw pictures on.
  const bool visible = isVisible && !downloadShown_;
  if (visible == m->IsVisible()) return;
  m->OnBecameVisibleCustom(visible);
  // One routine is enough: if it is still running when the walk restarts, its next frame asks the
  // model and carries on with the new walk.
  if (visible && !pictureWalkRunning_ && GetGameObject().ActiveInHierarchy()) StartRoutine(BuildPictures());
}

// Draws one picture a frame to spread the cost. The model is fetched again after each wait, and
// leaving the screen ends the loop because BuildNextPicture then returns nothing.
engine::Routine PackViewContainer::BuildPictures() {
  pictureWalkRunning_ = true;
  while (PackSectionModel* m = Model()) {
    const std::optional<size_t> b = m->BuildNextPicture();
    if (!b) break;
    if (PuzzleButtonView* view = ButtonView(*b)) view->BuildPuzzleObj();
    co_await engine::NextFrame{};
  }
  pictureWalkRunning_ = false;
}

void PackViewContainer::OnDownloadClick() {
  const PackSectionModel* m = Model();
  if (!m) return;
  // The card asked already: the dialog opens on the download.
  if (UIManager::Exist()) UIManager::Instance()->StartPackDownload(m->PackUID());
}

void PackViewContainer::OnPackRegistered() {
  if (!downloadShown_) return;
  // The card has to go first: EnsureButtons and OnBecameVisibleCustom both hold back while
  // downloadShown_ is set.
  ShowDownload(false);
  SyncChildren();
  const bool near = !PackViewVisibilityChecker || PackViewVisibilityChecker->IsNear;
  if (near) {
    // Lowered so that SetButtonsLive does not return early on an unchanged flag but goes through
    // the rows and switches the new buttons on.
    buttonsLive_ = false;
    SetButtonsLive(true);
  }
  // Under the card the section counted as hidden whatever the checker reported, so visibility is
  // worked out now instead of at the next scroll.
  if (PackViewVisibilityChecker && PackViewVisibilityChecker->IsInitialised())
    OnBecameVisibleCustom(PackViewVisibilityChecker->ComputeVisible());
}

// Checks four times a second for as long as the card is shown. It ends with the pack registered,
// or hands over to a new wait when an expected pack is no longer arriving.
engine::Routine PackViewContainer::WaitForRegistration() {
  while (downloadShown_) {
    const PackSectionModel* m = Model();
    if (m && sources_.IsPackRegistered && sources_.IsPackRegistered(m->PackUID())) {
      OnPackRegistered();
      co_return;
    }
    // Its file did not come (offline, say): the card offers the download as for any pack not on the device.
    if (m && arrivingShown_ && !(sources_.IsPackArriving && sources_.IsPackArriving(m->PackUID()))) {
      ShowArriving(false);
      // With arrivingShown_ now false the size may be asked for as well. This routine returns
      // right after, so a single wait goes on.
      if (GetGameObject().ActiveInHierarchy()) StartDownloadRoutines();
      co_return;
    }
    co_await engine::WaitSeconds{kRegistrationPollSec};
  }
}

// Sends a HEAD request and takes the size from the content length, without loading the pack. The
// address is taken by value because the routine outlives the call that starts it.
engine::Routine PackViewContainer::ProbeSize(std::string url) {
  engine::World* world = GetWorld();
  if (!world) co_return;
  engine::HttpRequest head = engine::HttpRequest::Head(std::move(url));
  head.totalTimeout = std::chrono::milliseconds(static_cast<int>(kSizeProbeTimeoutSec * 1000));
  std::shared_ptr<engine::HttpOperation> request = engine::HttpClient::Of(*world).Send(std::move(head));
  engine::WaitAsync answered{request};
  co_await answered;
  // Lowered as soon as the answer is in, so OnDisable resets the probe only while a request is
  // still open.
  probeRunning_ = false;
  if (request->IsNetworkError() || request->IsHttpError()) {
    engine::Log::Warning("Gallery: no size for " + request->Request().url + ": " + request->Error());
    sizeProbed_ = false;  // asked again when the section is shown again
    co_return;
  }
  // An answer without a length leaves the label blank, and sizeProbed_ stays set, so it is not
  // asked again.
  const std::optional<uint64_t> length = request->ContentLength();
  if (length && DownloadSizeLabel) DownloadSizeLabel->SetText(PackSizeText(*length, SizeUnits::Localised()));
}

// Uses decimal units. Below 100000 bytes the size is rounded up to whole kilobytes: 1500 gives 2
// and 99999 gives 100. From there on it has one decimal of a megabyte: 100000 gives 0.1 and
// 12340000 gives 12.3.
std::string PackViewContainer::PackSizeText(uint64_t bytes, const SizeUnits& units) {
  char text[32];
  if (bytes < 100000) {
    std::snprintf(text, sizeof text, "%llu ", static_cast<unsigned long long>((bytes + 999) / 1000));
    return text + units.kilobytes;
  }
  std::snprintf(text, sizeof text, "%.1f ", static_cast<double>(bytes) / 1e6);
  return text + units.megabytes;
}

// 0 when the prefab or its LayoutElement is missing; RowWidth then counts the gaps alone.
float PackViewContainer::TileWidth() const {
  if (PuzzleButtonViewPrefab && PuzzleButtonViewPrefab->Root())
    if (auto* tile = PuzzleButtonViewPrefab->Root()->GetComponent<engine::LayoutElement>()) return tile->preferredWidth;
  return 0.f;
}

// The model must have regrouped its rows already; this just moves the existing buttons to match.
void PackViewContainer::OnColumnsChanged() { SyncChildren(); }

// Picks up what Init left out for an inactive section or OnDisable cut off. The checker is started
// just once, while the download routines start anew each time the card is shown again.
void PackViewContainer::OnEnable() {
  if (!isInitialised_) return;
  if (PackViewVisibilityChecker && !PackViewVisibilityChecker->IsInitialised()) StartChecker();
  if (downloadShown_) StartDownloadRoutines();
}

void PackViewContainer::OnDisable() {
  // A walk cut off here cannot lower its own flag, and a flag left up would keep
  // OnBecameVisibleCustom from starting another.
  pictureWalkRunning_ = false;
  if (probeRunning_) {
    // An unanswered size request is forgotten, so the next OnEnable sends it again; one already
    // answered is kept.
    probeRunning_ = false;
    sizeProbed_ = false;
  }
}

void PackViewContainer::OnDestroy() { pictureWalkRunning_ = false; }

}  // namespace Vantora
