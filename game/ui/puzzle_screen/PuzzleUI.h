#pragma once
// The thin overlay over a puzzle: the back button, the picture inviting the player to turn, and the hint
// button that appears some seconds after the first drag when a rewarded video is ready. A watched video gives
// the slider (and a solution available at once), a second one locks the drag axis; at most two per puzzle.
// The result panel is a child of the overlay. The main scene copies the "PuzzleUI" template under the safe
// area and calls Init once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "game/ads/Ads.h"
#include "game/ui/panels/ResultPanel.h"
#include "game/ui/puzzle_screen/IPuzzleUI.h"

namespace Vantora {

class PuzzleUI : public engine::Component, public IPuzzleUI {
 public:
  enum class HintType { NONE = 0, FIRST = 1, SECOND = 2 };

  // Game time from the first drag until the turn invitation fades.
  static constexpr float ROTATE_HINT_SECONDS = 10.f;
  // Then until a ready video lets the hint button in (also after the first hint).
  static constexpr float HINT_BUTTON_DELAY = 5.f;
  // While no video is ready, how often the hint routine looks again (the button is offered once one is).
  static constexpr float HINT_RETRY_SECONDS = 5.f;
  // How long "no video right now" stays after a video that could not be shown.
  static constexpr float NO_VIDEO_MESSAGE_SECONDS = 3.f;
  static constexpr float FADE_SEC = 1.f;

  engine::Ref<engine::Button> BackButton;
  engine::Ref<Vantora::ResultPanel> ResultPanel;
  engine::Ref<engine::CanvasGroup> BackgroundCanvasGroup;
  engine::Ref<engine::UIImage> RotateHint;
  engine::Ref<engine::Button> HintAdButton;
  engine::Ref<engine::CanvasGroup> HintAdCanvasGroup;
  // Its object carries the Hint that follows the puzzle's progress while active.
  engine::Ref<engine::Slider> HintSlider;
  // "No video right now — try again soon", shown for a while when a hint video could not be shown.
  engine::Ref<engine::CanvasGroup> NoVideoMessage;
  HintType hintType = HintType::NONE;
  REFLECT(PuzzleUI, BackButton, ResultPanel, BackgroundCanvasGroup, RotateHint, HintAdButton, HintAdCanvasGroup,
          HintSlider, NoVideoMessage)

  // Once: wires the buttons and the result panel's continue.
  void Init();
  // The puzzle has appeared.
  void Show();
  void Hide();
  // The solve is recognised: the controls go.
  void HideUI();
  void ShowResult(bool IsFast);
  void Back() override;
  void ReturnToMenu() override;
  // Makes the current puzzle disappear, then runs `backClick` when set.
  void ReturnToMenu(engine::Action backClick);
  void StartDrag();
  engine::Routine HintForAdCoroutine(bool isSecondTime);
  void ShowHint(bool show);

  void OnHintAdClick();
  void OnFinishAds(bool isFinished, const Ads::PuzzleData* data);
  void OnAdCancelled();
  // The video could not be shown: say so and offer the hint again later.
  void OnAdFailedToShow();

  void OnDestroy() override;

 private:
  void StartHintRoutine(bool isSecondTime);
  void DropAdSubscription();
  void FadeRotateHint(float alpha, float seconds);
  void FadeBackButton(float alpha, float seconds, bool deactivateAtEnd);
  void HideHintButton();
  void ShowNoVideoMessage();
  // Follows a hint request that may end without calling back (no fill, no internet, a stopped wait): the hint
  // is offered again once it is over.
  engine::Routine WatchHintRequest(uint64_t request);
  static Ads* FindAds();

  bool initialised_ = false;
  // The puzzle is disappearing on its way to the gallery.
  bool leaving_ = false;
  engine::RoutineHandle hintRoutine_;
  uint64_t hintRequest_ = 0;
  Ads::Subscription adSubscription_;
  engine::Ref<Ads> subscribedAds_;
};

}  // namespace Vantora
