#pragma once
// The crop screen before a picture is baked: the picture on a small preview with the square frame over it
// (the rest dimmed), drag to move the frame, the wheel or the -/+ buttons (Page Up / Page Down) to zoom,
// arrows to nudge, the three difficulties, and "Make the puzzle". While the bake runs on its worker the
// buttons give way to a progress bar. Built in code, so it needs no template.
#include <array>
#include <functional>
#include <memory>

#include "engine/input/PointerHandlers.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/bake/PhotoBaker.h"
#include "game/bake/RgbaImage.h"
#include "game/ui/my_pictures/CropFrame.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class PictureCropPanel : public BasePanel {
 public:
  static constexpr const char* OBJECT_NAME = "PictureCropPanel";
  static constexpr float WIDTH = 960.f;
  static constexpr float HEIGHT = 1100.f;
  static constexpr float PREVIEW_SIDE = 640.f;
  // The preview's texture side: enough for the preview on any screen, small to upload.
  static constexpr int PREVIEW_PIXELS = 512;
  static constexpr float FRAME_LINE = 8.f;

  using MakeCallback = std::function<void(const baker::PhotoCrop& crop, int difficulty)>;

  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::RectTransform> Preview;
  engine::Ref<engine::RawImage> Picture;
  engine::Ref<engine::RectTransform> Frame;
  engine::Ref<engine::Button> MakeButton;
  engine::Ref<engine::Button> CancelButton;
  engine::Ref<engine::Button> ZoomInButton;
  engine::Ref<engine::Button> ZoomOutButton;
  std::vector<engine::Ref<engine::Button>> DifficultyButtons;
  engine::Ref<engine::GameObject> ProgressBar;
  engine::Ref<engine::UIImage> ProgressFill;
  engine::Ref<engine::Text> ProgressLabel;
  REFLECT_DERIVED(PictureCropPanel, BasePanel, InnerPanel, BcgrImage, Preview, Picture, Frame, MakeButton, CancelButton,
                  ZoomInButton, ZoomOutButton, DifficultyButtons, ProgressBar, ProgressFill, ProgressLabel)

  // The panel for `picture` (upright, any size) as the last child of `parent`; null without a world.
  static PictureCropPanel* Create(engine::GameObject* parent, const baker::Image& picture, int difficulty);
  void Init(MakeCallback onMake, CloseCallback OnCloseCallback);
  void Show() override;
  // Ignored while the bake runs: it finishes in about a second and is then stored.
  void Close() override;
  // Closes even while baking (the bake finished or failed).
  void Finish();

  const baker::PhotoCrop& Crop() const { return crop_; }
  int Difficulty() const { return difficulty_; }
  bool IsBaking() const { return baking_; }
  void SetCrop(const baker::PhotoCrop& crop);
  // Drags move the frame by screen pixels; `canvasScale` pixels per preview unit.
  void MoveBy(engine::Vec2 units);
  void ZoomBy(float factor);
  void SetDifficulty(int difficulty);
  // "Make the puzzle": hands the crop and difficulty over and shows the progress bar.
  void Make();
  // 0..1, while baking.
  void SetProgress(float progress);

  void OnUpdate() override;

 private:
  void Layout();

  std::unique_ptr<CropFrame> frame_;
  baker::PhotoCrop crop_;
  int difficulty_ = 1;
  bool baking_ = false;
  MakeCallback onMake_;
  CloseCallback onCloseCallback_;
  std::array<engine::Ref<engine::RectTransform>, 4> shades_;  // dimmed picture around the frame
};

// The preview's pointer handling: a drag moves the frame, the wheel zooms.
class CropDragArea : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IScrollHandler {
 public:
  engine::Ref<PictureCropPanel> Panel;
  REFLECT(CropDragArea, Panel)

  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnScroll(engine::PointerEventData& event) override;
};

// The preview texture: the picture shrunk to at most `side` pixels and laid on white, as the bake lays it.
std::shared_ptr<engine::Texture2D> PreviewTexture(const baker::Image& picture, int side);

}  // namespace Vantora
