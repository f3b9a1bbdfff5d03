#pragma once
// The panel after a solve: continue (with its attention loop), share a picture of the solved puzzle, the
// mark of a fast solve, and the celebration: the stars earned at this difficulty stamped in one by one, then
// the pack's progress bar filling to its new count. Continue's final step is given by the overlay; a share's outcome is
// confirmed on the panel by the share confirmation.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/ui/motion/NeedClickButton.h"
#include "game/ui/panels/ResultCelebration.h"
#include "game/ui/sharing/ScreenShootMaker.h"
#include "game/ui/sharing/ShareConfirmation.h"

namespace Vantora {

class ResultPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> GoToNextPuzzleBtn;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::GameObject> ExclamationVFX;
  engine::Ref<engine::Button> shareButton;
  engine::Ref<Vantora::NeedClickButton> NeedClickButton;
  engine::Ref<Vantora::ScreenShootMaker> ScreenShootMaker;
  engine::Ref<Vantora::ShareConfirmation> ShareConfirmation;
  // The lit star of each of the three places, in order; the unlit star under each stays.
  std::vector<engine::Ref<engine::UIImage>> StarImages;
  engine::Ref<engine::Slider> PackProgressSlider;
  engine::Ref<engine::Text> PackProgressLabel;
  engine::Action _clickCallback;
  REFLECT(ResultPanel, GoToNextPuzzleBtn, canvasGroup, ExclamationVFX, shareButton, NeedClickButton, ScreenShootMaker,
          ShareConfirmation, StarImages, PackProgressSlider, PackProgressLabel)

  // Seconds from Celebrate to the first star, between stars, of one star's stamp and of the bar's fill.
  static constexpr float FIRST_STAR_DELAY = 0.35f;
  static constexpr float STAR_INTERVAL = 0.22f;
  static constexpr float STAR_STAMP_SECONDS = 0.3f;
  static constexpr float STAR_STAMP_FROM_SCALE = 1.8f;
  static constexpr float PROGRESS_FILL_SECONDS = 0.5f;

  // Once: continue calls GoToMainMenu then the haptic tick; share calls Share.
  void SetCallback(engine::Action callback);
  void Init();
  void Show();
  void Hide();
  void SetIsFastLabel(bool isActive);
  // Starts the celebration of a solve (replacing one still running).
  void Celebrate(const ResultCelebration& celebration);
  void GoToMainMenu();
  void Share();

  void OnDestroy() override;

 private:
  void OnContinueClick();
  // The attention loop of the continue button and the label of the fast-solve mark.
  void WireParts();
  // The picture's camera: the scene's, or one made here that copies the main camera's framing.
  void EnsurePictureCamera();

  engine::Routine CelebrateRoutine(ResultCelebration celebration);

  bool wired_ = false;
  engine::RoutineHandle celebration_;
  engine::Ref<engine::Camera> ownCamera_;
};

}  // namespace Vantora
