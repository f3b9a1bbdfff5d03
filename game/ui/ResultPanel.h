#pragma once
// The panel after a solve: continue (with its attention loop), share a picture of the solved puzzle, and the
// mark of a fast solve. Continue's final step is given by the overlay; a share's outcome is confirmed on the
// panel by the share confirmation.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/NeedClickButton.h"
#include "game/ui/ScreenShootMaker.h"
#include "game/ui/ShareConfirmation.h"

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
  engine::Action _clickCallback;
  REFLECT(ResultPanel, GoToNextPuzzleBtn, canvasGroup, ExclamationVFX, shareButton, NeedClickButton, ScreenShootMaker,
          ShareConfirmation)

  // Once: continue calls GoToMainMenu then the haptic tick; share calls Share.
  void SetCallback(engine::Action callback);
  void Init();
  void Show();
  void Hide();
  void SetIsFastLabel(bool isActive);
  void GoToMainMenu();
  void Share();

  void OnDestroy() override;

 private:
  void OnContinueClick();
  // The attention loop of the continue button and the label of the fast-solve mark.
  void WireParts();
  // The picture's camera: the scene's, or one made here that copies the main camera's framing.
  void EnsurePictureCamera();

  bool wired_ = false;
  engine::Ref<engine::Camera> ownCamera_;
};

}  // namespace Vantora
