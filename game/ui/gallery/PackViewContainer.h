#pragma once
// One pack section of the gallery: the progress title (or the spacer above the first section), the pack's
// buttons in rows (two, more on a wide screen), the nested-pack slot or the nested pack's rows, and, while the pack's
// bundle is not registered, a download card with the pack's size in place of the rows. It shows section `SectionIndex`
// of the gallery's model and builds the 3D pictures of its solved buttons while it is on screen.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/PackInfo.h"
#include "game/ui/gallery/GallerySources.h"
#include "game/ui/gallery/PackViewVisibilityChecker.h"
#include "game/ui/gallery/PuzzleClickCallback.h"
#include "game/ui/panels/SizeUnits.h"

namespace Vantora {

class NestedPack;
class PackSectionModel;
class PuzzleButtonView;
class PuzzlesGaleryModel;
class PuzzlesGaleryView;

class PackViewContainer : public engine::Component {
 public:
  static constexpr int NUM_COLUMNS = 2;
  static constexpr float ROW_SPACING = 52.f;
  static constexpr const char* ROW_NAME = "Row";
  static constexpr const char* NESTED_HEADING_NAME = "NestedHeading";
  static constexpr float NESTED_HEADING_HEIGHT = 90.f;
  static constexpr float NESTED_HEADING_FONT_SIZE = 52.f;
  // Share of a preview slot the locked card's picture fills.
  static constexpr float PREVIEW_FILL = 0.8f;
  static constexpr const char* ADD_TILE_NAME = "AddPictureButton";
  static constexpr const char* DELETE_BADGE_NAME = "DeleteButton";
  static constexpr float DELETE_BADGE_SIZE = 104.f;

  // The pack's name above its rows.
  engine::Ref<engine::Text> PackNameLabel;
  engine::Ref<engine::GameObject> TitleContainerEmpty;
  engine::Ref<engine::GameObject> TitleContainer;
  std::shared_ptr<engine::ObjectTemplate> PuzzleButtonViewPrefab;
  engine::Ref<engine::RectTransform> PacksContainer;
  engine::Ref<engine::Text> ProgressLabel;
  engine::Ref<engine::Slider> ProgressSlider;
  engine::Ref<engine::Text> ProgressExplainLabel;
  engine::Ref<Vantora::PackViewVisibilityChecker> PackViewVisibilityChecker;
  std::shared_ptr<engine::ObjectTemplate> NestedPrefab;
  // The padlock of the progress title: gone once the pack is open.
  engine::Ref<engine::GameObject> TitlePadlock;
  // The label's colour once the pack is open: readable on the full accent bar.
  engine::Color openedColor{0.18f, 0.227f, 0.349f, 1.f};
  // Shown in place of the rows while the pack's bundle is not registered.
  engine::Ref<engine::GameObject> DownloadContainer;
  // The question on the card; the pack's name stays above it.
  engine::Ref<engine::Text> DownloadTitleLabel;
  // The pack's picture on the download card, when the interface bundle has one.
  engine::Ref<engine::UIImage> DownloadImage;
  engine::Ref<engine::Text> DownloadSizeLabel;
  engine::Ref<engine::Button> DownloadButton;
  // A locked pack shows this one card (under its title, which says what unlocks it) in place of its rows of
  // padlocked tiles: a faded preview of its first pictures.
  engine::Ref<engine::GameObject> LockedCard;
  std::vector<engine::Ref<engine::RectTransform>> LockedPreviews;
  REFLECT(PackViewContainer, PackNameLabel, TitleContainerEmpty, TitleContainer, PuzzleButtonViewPrefab, PacksContainer,
          ProgressLabel, ProgressSlider, ProgressExplainLabel, PackViewVisibilityChecker, NestedPrefab, openedColor,
          TitlePadlock, DownloadContainer, DownloadTitleLabel, DownloadImage, DownloadSizeLabel, DownloadButton,
          LockedCard, LockedPreviews)

  // Builds the widgets of the model's section `section`. Nothing is shown for a hidden nested-pack index.
  void Init(std::shared_ptr<PuzzlesGaleryModel> gallery, size_t section, PuzzleClickCallback ClickCallback,
            PuzzlesGaleryView* GaleryView, GallerySources sources);

  bool IsInitialised() const { return isInitialised_; }
  bool IsVisible() const;
  size_t SectionIndex() const { return section_; }
  const ShardgramTypeDefs::Puzzles::PackInfo* PackInfo() const;
  PuzzlesGaleryView* GaleryView() const { return galeryView_.Get(); }

  // Puzzle UID -> button, every button of the section (nested ones included). The buttons of a section are
  // made the first time it comes near the view, or here when asked for before.
  const std::map<std::string, engine::Ref<PuzzleButtonView>>& PuzzleViews();
  PuzzleButtonView* ButtonView(size_t modelButton);
  // Buttons of the nested pack once placed here; empty before.
  std::vector<PuzzleButtonView*> NestedPuzzleViews();
  bool ButtonsBuilt() const { return buttonsBuilt_; }
  Vantora::NestedPack* NestedPack() const;
  bool IsDownloadShown() const { return downloadShown_; }
  // True while the pack is locked and shows its preview card instead of its rows.
  bool IsLockedCardShown() const { return lockedShown_; }
  // False while the section is far from the view and its buttons are switched off.
  bool ButtonsLive() const { return buttonsLive_; }

  // The button of the puzzle's UID -> its SetPuzzleCanPlay; false when the section has no such button.
  bool SetPuzzleCanPlay(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle);
  // Refreshes the title, the locks and every button from the model.
  void UpdateAndUnlockIfNeed();
  // Shows the model's solved state of every button (after the model marked solves).
  void RefreshButtons();
  // The tile's width, from the button template (0 without one).
  float TileWidth() const;
  // The model regrouped the rows for another number of columns: the rows and their buttons follow.
  void OnColumnsChanged();
  // The player opened the nested-pack slot: the model places the nested rows, the widgets follow.
  bool CreateNestedPuzzles();
  int GetLevelIndex(const std::string& UID) const;

  // From the checker: tells the model and, coming into view, starts the picture walk.
  void OnBecameVisibleCustom(bool isVisible);
  // The pack's bundle got registered: the download card gives way to the rows.
  void OnPackRegistered();
  void OnDownloadClick();
  // "2.2 MB"; "340 KB" below 0.1 MB; empty when the size is unknown.
  static std::string PackSizeText(uint64_t bytes, const SizeUnits& units = {});

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  PackSectionModel* Model() const;
  void ShowTitle();
  void SyncChildren();
  engine::GameObject* CreateRow();
  float RowWidth(float tileWidth) const;
  engine::Routine BuildPictures();
  engine::Routine ProbeSize(std::string url);
  engine::Routine WaitForRegistration();
  void ShowDownload(bool show);
  // The card says the pack is on its way (a packaged file the page is still fetching) and offers no download.
  void ShowArriving(bool arriving);
  // The rows, or the locked pack's card while the model says it is locked.
  void ShowLockedCard();
  void BuildPreviews();
  void StartChecker();
  // Switches the buttons of the rows on or off (far from the view); the rows keep their size.
  void SetButtonsLive(bool live);
  void EnsureButtons();
  void StartDownloadRoutines();
  // "My pictures" only: the "+" tile after the last picture (in its row when there is room, else in a row of
  // its own), and a delete badge on each picture's button.
  bool IsMyPictures() const;
  void PlaceAddTile();
  void AddDeleteBadge(engine::GameObject& button, const std::string& puzzleUID);

  std::shared_ptr<PuzzlesGaleryModel> gallery_;
  size_t section_ = 0;
  engine::Ref<PuzzlesGaleryView> galeryView_;
  PuzzleClickCallback clickCallback_;
  GallerySources sources_;
  bool isInitialised_ = false;
  bool downloadShown_ = false;
  bool arrivingShown_ = false;
  bool lockedShown_ = false;
  bool previewsBuilt_ = false;
  bool pictureWalkRunning_ = false;
  bool sizeProbed_ = false;
  bool probeRunning_ = false;  // a routine stopped by deactivation never finishes: asked again when shown
  bool buttonsLive_ = false;
  bool buttonsBuilt_ = false;
  std::map<std::string, engine::Ref<PuzzleButtonView>> puzzleViews_;
  std::vector<engine::Ref<PuzzleButtonView>> buttonViews_;  // by model button index
  // Holder children as built, parallel to the model's children: a row by its first button, or the slot.
  struct ChildView {
    bool isSlot = false;
    bool isNestedRow = false;
    size_t firstButton = 0;
    engine::Ref<engine::GameObject> object;
  };
  std::vector<ChildView> children_;
  engine::Ref<Vantora::NestedPack> nestedPack_;
  engine::Ref<engine::GameObject> nestedHeading_;
  engine::GameObject* EnsureNestedHeading();
  engine::Ref<engine::GameObject> addTile_;
  engine::Ref<engine::GameObject> addRow_;  // the tile's own row, when the last row is full
};

}  // namespace Vantora
