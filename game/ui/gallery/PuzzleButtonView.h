#pragma once
// A puzzle's tile in the gallery: its level number while unsolved, a padlock while its pack is locked, and once
// solved a small 3D picture of the puzzle with one to three stars. Its state lives in a PuzzleButtonModel,
// owned by the section's model when the gallery built it, else by the button itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/PuzzleData.h"
#include "game/ui/gallery/PuzzleButtonModel.h"
#include "game/ui/gallery/PuzzleClickCallback.h"

namespace Vantora {

class PuzzlesGaleryModel;

class PuzzleButtonView : public engine::Component {
 public:
  static constexpr const char* PICTURE_NAME = "PuzzleObjImage";
  static constexpr float PICTURE_SCALE = 41.f;
  static constexpr float PICTURE_X = 0.f, PICTURE_Y = 10.f, PICTURE_Z = -0.1f;

  engine::Ref<engine::GameObject> OpenStateView;
  engine::Ref<engine::GameObject> LockStateView;
  engine::Ref<engine::UIImage> BackgroundImage;
  engine::Ref<engine::GameObject> DifficultyImage;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> NumberLabel;
  engine::Ref<engine::GameObject> forAdsSticker;
  engine::Ref<engine::GameObject> forBonusSticker;
  // A bonus puzzle not solved yet has no level number: this mark fills its tile instead of a blank.
  engine::Ref<engine::GameObject> BonusMark;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  std::shared_ptr<engine::Material> objMaterial;
  std::vector<engine::Ref<engine::UIImage>> StarImages;
  // The picture's box on the button, in the button's units (the picture fits it, whatever its mesh's size).
  float PictureSize = 320.f;
  // The preview mesh of a puzzle; the asset manager's when unset.
  std::function<std::shared_ptr<engine::Mesh>(const std::string& puzzleUID, const std::string& packUID)> MeshSource;
  REFLECT(PuzzleButtonView, OpenStateView, LockStateView, BackgroundImage, DifficultyImage, button, NumberLabel,
          forAdsSticker, forBonusSticker, CanvasGroup, objMaterial, StarImages, PictureSize, BonusMark)

  // A button of its own (not bound to a gallery model).
  void Init(int index, std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> PuzzleData,
            PuzzleClickCallback ClickCallback);
  // A button showing button `buttonIndex` of section `section` of the gallery's model.
  void Bind(std::shared_ptr<PuzzlesGaleryModel> gallery, size_t section, size_t buttonIndex,
            PuzzleClickCallback ClickCallback);

  void SetLock(bool isLocked);
  void SetSolved(bool IsSolved, uint8_t difficulty, bool isNew);
  // Builds the 3D picture when the button is solved and has none yet; true when it was built now.
  bool CreatePuzzleObj();
  // Builds the picture the model already decided on (it marked it as existing).
  void BuildPuzzleObj();
  bool SetPuzzleCanPlay(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle);
  void SetBonusIcon(bool show);
  void SetHide(bool IsHide);
  void HideNumberLabel();
  void ClickSound();
  // Shows what the model holds now.
  void Refresh();

  // Null for a copy that is only a picture (the flying copy) or a button never initialised.
  const PuzzleButtonModel* Model() const;
  int Index() const;
  int Difficulty() const;
  bool IsBonusLevel() const;
  bool IsSolved() const;
  bool IsHidden() const;
  bool IsNew() const;
  bool IsPuzzleObjImageCreated() const;
  const ShardgramTypeDefs::Puzzles::PuzzleData& PuzzleData() const;
  std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> PuzzleDataPtr() const;
  engine::GameObject* PuzzleObjImage() const;

  void OnEnable() override;

 private:
  PuzzleButtonModel* MutableModel() const;
  void WireClick(PuzzleClickCallback ClickCallback);

  std::unique_ptr<PuzzleButtonModel> own_;
  std::shared_ptr<PuzzlesGaleryModel> gallery_;
  size_t section_ = 0;
  size_t buttonIndex_ = 0;
  bool wired_ = false;
};

}  // namespace Vantora
