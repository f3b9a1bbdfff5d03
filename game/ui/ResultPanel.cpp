/*
 * Runs the panel shown after a solve: the continue button, the fast-solve mark and sharing a
 * picture. SetCallback hooks up the buttons once, and Init puts the parts back to their starting
 * state for a showing. Share makes sure the picture maker has a camera, hooks the confirmation to
 * its outcome and then starts its routine. A camera made here belongs to the panel and goes with
 * it.
 */
#include "game/ui/ResultPanel.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/audio/VibroController.h"
#include "game/puzzle/ExclamationVFX.h"
#include "game/ui/AttentionPulse.h"
#include "game/ui/PictureCamera.h"
#include "game/ui/TweeningExt.h"
#include "game/ui/UITextLabel.h"

namespace Vantora {

void ResultPanel::SetCallback(engine::Action callback) {
  // A later call still replaces the callback; only the wiring below is done once, as a second
  // listener would run each click twice.
  _clickCallback = std::move(callback);
  if (wired_) return;
  wired_ = true;
  WireParts();
  if (GoToNextPuzzleBtn) GoToNextPuzzleBtn->onClick.Add(this, &ResultPanel::OnContinueClick);
  if (shareButton) shareButton->onClick.Add(this, &ResultPanel::Share);
}

void ResultPanel::OnContinueClick() {
  GoToMainMenu();
  VibroController::Vibrate();
}

void ResultPanel::WireParts() {
  // Data files name component references by type; these two are the owner's choice, so they are found here.
  if (NeedClickButton && !NeedClickButton->ButtonAnimator) {
    if (auto* pulse = NeedClickButton->Owner()->GetComponent<AttentionPulse>()) NeedClickButton->ButtonAnimator = pulse;
  }
  if (ExclamationVFX) {
    auto* mark = ExclamationVFX->GetComponent<Vantora::ExclamationVFX>();
    if (mark && !mark->Label) mark->Label = ExclamationVFX->GetComponentInChildren<UITextLabel>(true);
  }
}

void ResultPanel::Init() {
  // Repeating this is harmless, because it fills only references that are still empty.
  WireParts();
  if (NeedClickButton) NeedClickButton->TurnOn();
  if (GoToNextPuzzleBtn) GoToNextPuzzleBtn->Owner()->SetActive(true);
  if (shareButton) shareButton->Owner()->SetActive(true);
  if (ShareConfirmation) ShareConfirmation->HideNow();
}

void ResultPanel::Show() {
  if (canvasGroup) TweeningExt::FadeIn(*canvasGroup, false);
}

void ResultPanel::Hide() {
  if (canvasGroup) TweeningExt::FadeOut(*canvasGroup, true);
}

void ResultPanel::SetIsFastLabel(bool isActive) {
  if (ExclamationVFX) ExclamationVFX->SetActive(isActive);
}

void ResultPanel::GoToMainMenu() {
  if (NeedClickButton) NeedClickButton->TurnOffForever();
  if (_clickCallback) _clickCallback();
}

void ResultPanel::Share() {
  Vantora::ScreenShootMaker* maker = ScreenShootMaker.Get();
  if (!maker) {
    engine::Log::Warning("ResultPanel: no picture maker to share with");
    return;
  }
  // Must come before the routine starts, since the picture is rendered through the maker's camera.
  EnsurePictureCamera();
  // A handler someone else has set is kept. Ours holds a reference to the panel, because the maker
  // may still call it once the panel is gone.
  if (!maker->OnShared) {
    engine::Ref<ResultPanel> self(this);
    maker->OnShared = [self](const ShareResult& result) {
      ResultPanel* panel = self.Get();
      if (panel && panel->ShareConfirmation) panel->ShareConfirmation->Show(result);
    };
  }
  StartRoutine(maker->TakeScreenshootAndShare());
}

void ResultPanel::EnsurePictureCamera() {
  engine::World* world = GetWorld();
  Vantora::ScreenShootMaker* maker = ScreenShootMaker.Get();
  if (!world || !maker) return;
  engine::Camera* main = engine::Camera::Main(*world);
  if (engine::Camera* own = ownCamera_.Get()) {
    // Ours follows the main camera; one the scene set is left as the scene framed it.
    if (maker->Cam.Get() == own && main) PictureCamera::CopyFraming(*main, *own);
    return;
  }
  // The scene's own camera is used as it is and never enters ownCamera_, so OnDestroy leaves it
  // alone.
  if (maker->Cam) return;
  engine::Camera* made = PictureCamera::CreateFrom(*world, main);
  if (!made) return;
  ownCamera_ = made;
  maker->Cam = made;
}

void ResultPanel::OnDestroy() {
  if (engine::Camera* own = ownCamera_.Get()) {
    if (engine::World* world = GetWorld()) world->Destroy(own->Owner());
  }
}

}  // namespace Vantora
