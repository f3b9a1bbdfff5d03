/*
 * Runs the controls over a puzzle and the exchange of rewarded videos for hints. StartDrag begins
 * a timed routine that fades the turn picture, waits for a loaded video and lets the hint button
 * in. A press opens a request with Ads; its callbacks, or a watcher polling each frame, decide
 * whether a hint is granted or the routine starts again. hintType holds how far the current puzzle
 * has got, while hintRequest_ and subscribedAds_ together tell whether a request is still the open
 * one. Init has to run before the buttons respond, and Show resets the state for each puzzle.
 */
#include "game/ui/puzzle_screen/PuzzleUI.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Game.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/Shardgram.h"
#include "game/ui/IMainSceneController.h"
#include "game/ui/motion/TweeningExt.h"
#include "game/ui/puzzle_screen/HintSliderView.h"

namespace Vantora {
namespace {

Shardgram* CurrentPuzzle() {
  // Instance() is used only once Exist() has confirmed a game, and the cast gives null for a
  // current object of another type, so callers need a single null check.
  if (!Game::Exist()) return nullptr;
  return dynamic_cast<Shardgram*>(Game::Instance()->CurrentShardgram.Get());
}

void GoToMenu() {
  if (IMainSceneController* controller = IMainSceneController::Current())
    controller->GoToMenu();
  else
    engine::Log::Warning("PuzzleUI: no main scene controller to return to the gallery");
}

// Fades start from where the value is; an earlier fade on the same target must not pull against them.
void KillFades(engine::World* world, const engine::Object* target) {
  if (world && target) engine::TweenSystem::Of(*world).Kill(target);
}

}  // namespace

Ads* PuzzleUI::FindAds() {
  if (!Game::Exist()) return nullptr;
  engine::GameObject* owner = Game::Instance()->Owner();
  return owner ? owner->GetComponent<Ads>() : nullptr;
}

void PuzzleUI::Init() {
  if (initialised_) return;
  initialised_ = true;
  if (BackButton) BackButton->onClick.Add(this, &PuzzleUI::Back);
  if (HintAdButton) HintAdButton->onClick.Add(this, &PuzzleUI::OnHintAdClick);
  if (ResultPanel) {
    // The panel keeps this callback, so it captures a Ref and looks the overlay up at call time;
    // once the overlay is destroyed the callback does nothing.
    engine::Ref<PuzzleUI> self(this);
    ResultPanel->SetCallback([self] {
      if (PuzzleUI* ui = self.Get()) ui->ReturnToMenu();
    });
  }
  if (HintSlider) {
    if (Hint* hint = HintSlider->Owner()->GetComponent<Hint>())
      hint->HintSlider = std::make_shared<HintSliderView>(HintSlider);
    else
      engine::Log::Warning("PuzzleUI: the hint slider carries no Hint");
  }
}

void PuzzleUI::Show() {
  Owner()->SetActive(true);
  // ReturnToMenu leaves this set on the way out; without the reset the back button would do
  // nothing on the next puzzle.
  leaving_ = false;
  // Ends the previous puzzle's hint routine and request watcher, so neither can bring the button
  // in over the new one.
  StopAllRoutines();
  DropAdSubscription();
  if (ResultPanel && ResultPanel->canvasGroup) {
    KillFades(GetWorld(), ResultPanel->canvasGroup.Get());
    TweeningExt::FadeOut(*ResultPanel->canvasGroup, true);
  }
  if (BackgroundCanvasGroup) {
    KillFades(GetWorld(), BackgroundCanvasGroup.Get());
    TweeningExt::FadeIn(*BackgroundCanvasGroup, false);
  }
  if (BackButton) {
    BackButton->Owner()->SetActive(true);
    // Zero seconds sets alpha to 0 at once, so the next call fades from 0 to 1. Both calls first
    // kill a fade left by HideUI, which would otherwise end by switching the button off.
    FadeBackButton(0.f, 0.f, false);
    FadeBackButton(1.f, FADE_SEC, false);
  }
  FadeRotateHint(1.f, FADE_SEC);
  HideHintButton();
  if (engine::CanvasGroup* message = NoVideoMessage.Get()) {
    KillFades(GetWorld(), message);
    message->SetAlpha(0.f);
  }
  hintType = HintType::NONE;
  if (ResultPanel) ResultPanel->SetIsFastLabel(false);
}

void PuzzleUI::Hide() {
  Owner()->SetActive(false);
  if (BackButton) BackButton->Owner()->SetActive(false);
  ShowHint(false);
  if (BackgroundCanvasGroup) {
    KillFades(GetWorld(), BackgroundCanvasGroup.Get());
    TweeningExt::FadeOut(*BackgroundCanvasGroup, true);
  }
  // A request left open (no internet, the wait given up) must not earn a hint on a later puzzle.
  DropAdSubscription();
}

void PuzzleUI::HideUI() {
  // A pending hint wait must not bring the button in once the puzzle is solved.
  StopAllRoutines();
  if (BackgroundCanvasGroup) {
    KillFades(GetWorld(), BackgroundCanvasGroup.Get());
    TweeningExt::FadeOut(*BackgroundCanvasGroup, false);
  }
  if (BackButton) FadeBackButton(0.f, FADE_SEC, true);
}

void PuzzleUI::ShowResult(bool IsFast) {
  Vantora::ResultPanel* panel = ResultPanel.Get();
  if (!panel) {
    engine::Log::Warning("PuzzleUI: no result panel to show");
    return;
  }
  // With no current puzzle the panel still opens; only the ids for the screenshot maker are left
  // out.
  if (Shardgram* puzzle = CurrentPuzzle(); puzzle && panel->ScreenShootMaker)
    panel->ScreenShootMaker->SetSharedPuzzle(puzzle->PuzzleData.packUID, puzzle->PuzzleData.puzzleUID);
  panel->Init();
  if (panel->canvasGroup) {
    KillFades(GetWorld(), panel->canvasGroup.Get());
    TweeningExt::FadeIn(*panel->canvasGroup, false);
  }
  panel->SetIsFastLabel(IsFast);
}

// Back and the result panel's continue end in the same overload, so leaving_ guards them jointly:
// one after the other still leaves once.
void PuzzleUI::Back() { ReturnToMenu(&GoToMenu); }

void PuzzleUI::ReturnToMenu() { ReturnToMenu(&GoToMenu); }

void PuzzleUI::ReturnToMenu(engine::Action backClick) {
  // A second press while the puzzle is already leaving would leave twice.
  if (leaving_) return;
  leaving_ = true;
  Shardgram* puzzle = CurrentPuzzle();
  if (!puzzle) {
    // Nothing to disappear: go on at once rather than leave the player on a screen without a way out.
    if (backClick) backClick();
    return;
  }
  puzzle->Disappear(false, [backClick] {
    if (backClick) backClick();
  });
}

void PuzzleUI::StartDrag() { StartHintRoutine(false); }

void PuzzleUI::StartHintRoutine(bool isSecondTime) {
  if (!Owner()->ActiveInHierarchy()) return;
  // One hint routine at a time: starting again drops the earlier one and its wait begins anew.
  StopRoutine(hintRoutine_);
  hintRoutine_ = StartRoutine(HintForAdCoroutine(isSecondTime));
}

// The first run waits 10 seconds, fades the turn picture and waits 5 more, so the button comes
// after 15 seconds at the earliest. A later run skips the first part and needs only 5. From then
// on it looks for a loaded video every 5 seconds.
engine::Routine PuzzleUI::HintForAdCoroutine(bool isSecondTime) {
  if (!isSecondTime) {
    co_await engine::WaitSeconds{ROTATE_HINT_SECONDS};
    FadeRotateHint(0.f, FADE_SEC);
  }
  co_await engine::WaitSeconds{HINT_BUTTON_DELAY};
  // The second hint is the last one, so a routine that wakes after it was earned ends without
  // showing the button. The same check follows each retry wait.
  if (hintType == HintType::SECOND) co_return;
  bool told = false;
  while (true) {
    // Looked up anew each round, because a pointer kept across the wait could outlive the
    // component.
    const Ads* ads = FindAds();
    if (ads && ads->HasLoadedAd(true)) break;
    if (!told) engine::Log::Info("PuzzleUI: no video ready yet, the hint button waits for one");
    told = true;
    co_await engine::WaitSeconds{HINT_RETRY_SECONDS};
    if (hintType == HintType::SECOND) co_return;
  }
  if (HintAdCanvasGroup) {
    KillFades(GetWorld(), HintAdCanvasGroup.Get());
    // Undoes HideHintButton, which switched the group's input off.
    HintAdCanvasGroup->interactable = true;
    TweeningExt::FadeIn(*HintAdCanvasGroup, false);
  }
  engine::Log::Info("PuzzleUI: hint button shown");
}

void PuzzleUI::ShowHint(bool show) {
  if (HintSlider) HintSlider->Owner()->SetActive(show);
}

void PuzzleUI::OnHintAdClick() {
  if (HintAdButton) HintAdButton->interactable = false;
  // Out of the way at once: a request that ends without a video (none came within the wait, no internet)
  // calls nothing back, and would leave a dead button on screen.
  HideHintButton();
  Ads* ads = FindAds();
  if (!ads) {
    engine::Log::Warning("PuzzleUI: no ads to ask for a hint video");
    OnAdCancelled();
    return;
  }
  DropAdSubscription();
  engine::Ref<PuzzleUI> self(this);
  // Set before the request because a callback may run inside TryShowAd. It clears this field
  // through DropAdSubscription, which is how the check after the call notices.
  subscribedAds_ = ads;
  // Tells requests apart for the watchers. If request 4 is dropped and 5 opens before watcher 4
  // wakes, subscribedAds_ is set again, and only 4 != 5 ends the old watcher.
  const uint64_t request = ++hintRequest_;
  const Ads::Subscription subscription = ads->TryShowAd(
      [self](bool isFinished, const Ads::PuzzleData* data) {
        if (PuzzleUI* ui = self.Get()) ui->OnFinishAds(isFinished, data);
      },
      [self] {
        if (PuzzleUI* ui = self.Get()) ui->OnAdFailedToShow();
      },
      Ads::HINT, true, nullptr);
  // The request may end inside the call (a video that fails to display at once): its handlers go now.
  if (request != hintRequest_ || !subscribedAds_) {
    // A callback inside the call ran DropAdSubscription while adSubscription_ was still empty, so
    // the real subscription has to be removed here.
    ads->Unsubscribe(subscription);
    return;
  }
  adSubscription_ = subscription;
  StartRoutine(WatchHintRequest(request));
}

engine::Routine PuzzleUI::WatchHintRequest(uint64_t request) {
  while (true) {
    co_await engine::NextFrame{};
    // A callback came (it drops the subscription), or a newer request took over.
    if (request != hintRequest_ || !subscribedAds_) co_return;
    if (!subscribedAds_->RequestInProgress()) break;
  }
  // Over without a video: the ad flow has told the player why (its box); the hint comes back later.
  DropAdSubscription();
  engine::Log::Warning("PuzzleUI: the hint video request ended without a video; the hint is offered again later");
  // True skips the 10 second wait and the picture's fade, leaving the 5 second delay before the
  // next look for a video.
  StartHintRoutine(true);
}

void PuzzleUI::OnAdFailedToShow() {
  // Goes first so that the old subscription is gone and the button is enabled again before a new
  // routine starts.
  OnAdCancelled();
  engine::Log::Warning("PuzzleUI: the hint video could not be shown; the hint is offered again later");
  ShowNoVideoMessage();
  StartHintRoutine(true);
}

void PuzzleUI::ShowNoVideoMessage() {
  engine::CanvasGroup* message = NoVideoMessage.Get();
  if (!message) return;
  KillFades(GetWorld(), message);
  message->Owner()->SetActive(true);
  message->SetAlpha(0.f);
  engine::TweenAlpha(*message, 1.f, 0.3f).SetEase(engine::EaseType::OutQuad);
  engine::Ref<engine::CanvasGroup> ref(message);
  // The delay counts from the start of the fade in: the message is full after 0.3 seconds, starts
  // to go at 3 and is gone at about 3.4. The Ref covers a message destroyed meanwhile.
  Invoke(NO_VIDEO_MESSAGE_SECONDS, [ref] {
    if (engine::CanvasGroup* m = ref.Get()) engine::TweenAlpha(*m, 0.f, 0.4f).SetEase(engine::EaseType::InQuad);
  });
}

void PuzzleUI::OnFinishAds(bool isFinished, const Ads::PuzzleData*) {
  if (isFinished) {
    // Steps from NONE to FIRST, then to SECOND, where it stays. The new value picks the reward
    // below.
    hintType = hintType == HintType::NONE ? HintType::FIRST : HintType::SECOND;
    ShowHint(true);
    Shardgram* puzzle = CurrentPuzzle();
    if (puzzle) puzzle->OnHintAdComplete();
    if (hintType == HintType::SECOND) {
      if (puzzle) puzzle->LockAxisForHint(EDragAxisLock::X);
      engine::Log::Info("PuzzleUI: hint 2 earned, the axis is locked");
    } else {
      engine::Log::Info("PuzzleUI: hint 1 earned, the slider shows");
      StartHintRoutine(true);
    }
  }
  // Runs for finished and unfinished videos alike. A routine started above waits 5 seconds before
  // showing the button, so this hide does not undo it.
  OnAdCancelled();
}

// The shared ending for a finished video, one that failed to show and a press with no Ads present.
void PuzzleUI::OnAdCancelled() {
  HideHintButton();
  if (HintAdButton) HintAdButton->interactable = true;
  DropAdSubscription();
}

void PuzzleUI::OnDestroy() { DropAdSubscription(); }

void PuzzleUI::DropAdSubscription() {
  // The Ref skips this when Ads is already destroyed. Clearing it below also tells
  // WatchHintRequest to stop and makes a repeated call do nothing.
  if (Ads* ads = subscribedAds_.Get()) ads->Unsubscribe(adSubscription_);
  subscribedAds_.Reset();
  adSubscription_ = {};
}

void PuzzleUI::HideHintButton() {
  if (!HintAdCanvasGroup) return;
  KillFades(GetWorld(), HintAdCanvasGroup.Get());
  TweeningExt::FadeOut(*HintAdCanvasGroup, true);
  HintAdCanvasGroup->interactable = false;
}

void PuzzleUI::FadeRotateHint(float alpha, float seconds) {
  engine::UIImage* hint = RotateHint.Get();
  if (!hint) return;
  KillFades(GetWorld(), hint);
  if (seconds <= 0.f)
    hint->SetAlpha(alpha);
  else
    engine::TweenAlpha(*hint, alpha, seconds);
}

void PuzzleUI::FadeBackButton(float alpha, float seconds, bool deactivateAtEnd) {
  engine::Button* button = BackButton.Get();
  if (!button) return;
  engine::CanvasGroup* group = button->Owner()->GetComponent<engine::CanvasGroup>();
  if (!group) {
    // Without a CanvasGroup there is nothing to fade, so only the end state is applied.
    if (deactivateAtEnd) button->Owner()->SetActive(false);
    return;
  }
  KillFades(GetWorld(), group);
  if (seconds <= 0.f) {
    group->SetAlpha(alpha);
    if (deactivateAtEnd) button->Owner()->SetActive(false);
    return;
  }
  engine::TweenHandle fade = engine::TweenAlpha(*group, alpha, seconds);
  if (deactivateAtEnd) {
    engine::Ref<engine::Button> ref(button);
    // The button may be destroyed during the fade, so the handler looks it up again through the
    // Ref.
    fade.OnComplete([ref] {
      if (engine::Button* b = ref.Get()) b->Owner()->SetActive(false);
    });
  }
}

}  // namespace Vantora
