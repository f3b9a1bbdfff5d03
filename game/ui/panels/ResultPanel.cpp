/*
 * Runs the panel shown after a solve: its buttons, its fade in and out, the timed star and
 * progress animation, and sharing a picture. SetCallback wires the buttons once and Init resets
 * the look; Celebrate then sets the starting state and leaves the timing to CelebrateRoutine.
 * Sharing first makes sure the picture maker has a camera, then runs its routine, whose result
 * comes back to ShareConfirmation. A camera made here belongs to the panel and goes with it.
 */
#include "game/ui/panels/ResultPanel.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/VibroController.h"
#include "game/puzzle/ExclamationVFX.h"
#include "game/ui/UITextLabel.h"
#include "game/ui/motion/AttentionPulse.h"
#include "game/ui/motion/TweeningExt.h"
#include "game/ui/sharing/PictureCamera.h"

namespace Vantora {

void ResultPanel::SetCallback(engine::Action callback) {
  _clickCallback = std::move(callback);
  // A later call replaces the callback only; adding the button handlers again would run each click
  // twice.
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

// Called from both SetCallback and Init; it fills only empty references, so repeating it is
// harmless and a reference already set is kept.
void ResultPanel::WireParts() {
  // Data files name component references by type; these two are the owner's choice, so they are found here.
  if (NeedClickButton && !NeedClickButton->ButtonAnimator) {
    if (auto* pulse = NeedClickButton->Owner()->GetComponent<AttentionPulse>()) NeedClickButton->ButtonAnimator = pulse;
  }
  if (ExclamationVFX) {
    // The member ExclamationVFX hides the class of the same name inside this class, so the type
    // needs its namespace.
    auto* mark = ExclamationVFX->GetComponent<Vantora::ExclamationVFX>();
    if (mark && !mark->Label) mark->Label = ExclamationVFX->GetComponentInChildren<UITextLabel>(true);
  }
}

void ResultPanel::Init() {
  WireParts();
  if (NeedClickButton) NeedClickButton->TurnOn();
  if (GoToNextPuzzleBtn) GoToNextPuzzleBtn->Owner()->SetActive(true);
  if (shareButton) shareButton->Owner()->SetActive(true);
  if (ShareConfirmation) ShareConfirmation->HideNow();
  // Until a celebration says what was earned: unlit stars and no bar.
  for (const auto& star : StarImages)
    if (engine::UIImage* image = star.Get()) image->SetEnabled(false);
  if (engine::Slider* bar = PackProgressSlider.Get()) bar->Owner()->SetActive(false);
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

void ResultPanel::Celebrate(const ResultCelebration& celebration) {
  if (celebration_.IsRunning()) StopRoutine(celebration_);
  for (const auto& star : StarImages)
    if (engine::UIImage* image = star.Get()) image->SetEnabled(false);
  // The bar starts one puzzle short so that the fill shows the new solve: at 4/12 it starts at 3
  // and grows to 4. With nothing solved it starts at 0, which also keeps the unsigned subtraction
  // from wrapping.
  const float before = celebration.PackSolved > 0 ? static_cast<float>(celebration.PackSolved - 1) : 0.f;
  if (engine::Slider* bar = PackProgressSlider.Get()) {
    // At least 1, so an empty pack does not give the bar a zero range; the bar is hidden in that
    // case.
    bar->SetMaxValue(static_cast<float>(std::max<uint32_t>(celebration.PackTotal, 1)));
    bar->SetValueWithoutNotify(before);
    bar->Owner()->SetActive(celebration.PackTotal > 0);
  }
  if (engine::Text* label = PackProgressLabel.Get()) label->SetText(celebration.ProgressText());
  celebration_ = StartRoutine(CelebrateRoutine(celebration));
}

// Takes the celebration by value because the routine goes on after Celebrate has returned, when a
// reference to the caller's object might no longer be valid.
engine::Routine ResultPanel::CelebrateRoutine(ResultCelebration celebration) {
  co_await engine::WaitSeconds{FIRST_STAR_DELAY};
  const int stars = std::min<int>(celebration.Stars, static_cast<int>(StarImages.size()));
  for (int i = 0; i < stars; ++i) {
    if (i > 0) co_await engine::WaitSeconds{STAR_INTERVAL};
    engine::UIImage* image = StarImages[static_cast<size_t>(i)].Get();
    if (!image) continue;
    image->SetEnabled(true);
    // Read before it is set to 0, since the fade has to end at the alpha the image had.
    const float alpha = image->Alpha();
    image->SetAlpha(0.f);
    engine::TweenAlpha(*image, alpha, STAR_STAMP_SECONDS).SetEase(engine::EaseType::OutCubic);
    if (auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>()) {
      rect->GetTransform().SetLocalScale(engine::Vec3(STAR_STAMP_FROM_SCALE));
      engine::TweenScale(*rect, engine::Vec3(1.f), STAR_STAMP_SECONDS).SetEase(engine::EaseType::OutCubic);
    }
  }
  // Lets the last stamp finish first. With three stars the last begins at 0.35 + 2 * 0.22 = 0.79
  // s, so the bar starts at about 1.09 s and is full at about 1.59 s.
  co_await engine::WaitSeconds{STAR_STAMP_SECONDS};
  if (engine::Slider* bar = PackProgressSlider.Get())
    engine::TweenValue(*bar, static_cast<float>(celebration.PackSolved), PROGRESS_FILL_SECONDS)
        .SetEase(engine::EaseType::OutCubic);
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
  EnsurePictureCamera();
  // Set only when empty, so a handler given elsewhere stays and repeated shares reuse the first
  // one. The Ref lets a result that arrives after the panel is gone be dropped.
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
  // Runs at every share, so a camera made earlier picks up the main camera's current framing.
  if (engine::Camera* own = ownCamera_.Get()) {
    // Ours follows the main camera; one the scene set is left as the scene framed it.
    if (maker->Cam.Get() == own && main) PictureCamera::CopyFraming(*main, *own);
    return;
  }
  if (maker->Cam) return;
  engine::Camera* made = PictureCamera::CreateFrom(*world, main);
  if (!made) return;
  ownCamera_ = made;
  maker->Cam = made;
}

void ResultPanel::OnDestroy() {
  // Only the camera made here is destroyed; one assigned by the scene never enters ownCamera_.
  if (engine::Camera* own = ownCamera_.Get()) {
    if (engine::World* world = GetWorld()) world->Destroy(own->Owner());
  }
}

}  // namespace Vantora
