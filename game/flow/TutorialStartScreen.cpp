/*
 * Runs one tutorial puzzle at a time as a chain of events on the current puzzle. ChangeScreen
 * makes the puzzle and subscribes to it; the first drag hides the pointer, the solve fades the
 * hint, and the solve's end either shows the next button or, on the last screen, finishes the
 * tutorial. A click on that button goes through the loader's cover back to ChangeScreen. The steps
 * share screenIdx, which already names the following screen while a puzzle is being played, and
 * CurrentShardgram, through which each handler finds the puzzle to unsubscribe from.
 */
#include "game/flow/TutorialStartScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Game.h"
#include "game/flow/HandTapAnimation.h"
#include "game/flow/LocalPlacement.h"
#include "game/flow/PointerDragAnimation.h"
#include "game/flow/PuzzleFactory.h"
#include "game/flow/TutorialScreens.h"
#include "game/locale/LocaleManager.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/Shardgram.h"
#include "game/ui/UIManager.h"

namespace Vantora {

void TutorialStartScreen::OnStart() { ChangeScreen(); }

// With y = 0 at the screen's middle, the bottom edge lies at minus half the height. A screen 1920
// high and a hint 200 high give -960 + 200 + 48 = -712, so HINT_Y (-500) wins; at a height of 1080
// the sum is -292 and the hint is lifted there.
float TutorialStartScreen::HintYFor(float screenHeight, float hintHeight) {
  return std::max(HINT_Y, -screenHeight / 2.f + hintHeight + HINT_BOTTOM_MARGIN);
}

void TutorialStartScreen::PlaceHint() {
  engine::Text* hint = HintLabel.Get();
  const auto* screen = GetComponent<engine::RectTransform>();
  const auto* rect = hint ? hint->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || !screen) return;
  // Before the first layout the screen's size is not known yet: the hint stands where it always does.
  const bool laidOut = screen->LayoutCount() > 0 && rect->LayoutCount() > 0;
  const float y = laidOut ? HintYFor(screen->Size().y, rect->Size().y) : HINT_Y;
  if (rect->anchoredPosition.y != y) PlaceLocally(hint->GetGameObject(), {0.f, y, 0.f});
}

void TutorialStartScreen::OnLateUpdate() { PlaceHint(); }

// The order matters: both calls read screenIdx for the screen being shown, so 3 makes puzzle 0 and
// the counter becomes 4 only afterwards.
void TutorialStartScreen::ChangeScreen() {
  CreateTutorPP(screenIdx);
  ShowPlume(true);
  ++screenIdx;
}

void TutorialStartScreen::CreateTutorPP(int Index) {
  DestroyCurrentArt();
  if (CanvasGroup) CanvasGroup->SetAlpha(1.f);
  const int tutorIndex = TutorialScreens::TutorPuzzleIndex(Index);
  SetIndexAndPack(tutorIndex);

  Game* game = Game::Instance();
  Shardgram* puzzle = game ? PuzzleFactory::Of(*GetWorld()).CreateTutor(*game, tutorIndex) : nullptr;
  if (puzzle && Controller.addSolveEndHandler) Controller.addSolveEndHandler(*puzzle);
  CurrentShardgram = puzzle;
  if (!puzzle) {
    engine::Log::Error("TutorialStartScreen: tutorial puzzle " + std::to_string(tutorIndex) + " was not made");
  } else if (DragAndRotate* drag = puzzle->DragAndRotate()) {
    drag->OnFirstDragEvent.Add(this, &TutorialStartScreen::OnFirstDrag);
  }

  if (nextButton) nextButton->GetGameObject().SetActive(false);
  if (TitleLabel) TitleLabel->SetEnabled(false);

  if (engine::Text* hint = HintLabel.Get()) {
    PlaceHint();
    // A fade-out from the previous solve may still be running on the hint; left alive, it would
    // pull the alpha against this fade-in.
    if (engine::World* world = GetWorld()) engine::TweenSystem::Of(*world).Kill(static_cast<const void*>(hint));
    engine::TweenAlpha(*hint, 1.f, HINT_FADE_TIME);
    LocaleManager* locale = LocaleManager::Instance();
    const std::string key = TutorialScreens::HintKey(Index);
    hint->SetText(locale ? locale->Get(key) : key);
  }

  if (puzzle) {
    puzzle->EventOnPuzzleSolve.Add(this, &TutorialStartScreen::OnPuzzleSolve);
    if (TutorialScreens::IsLastScreen(Index))
      puzzle->EventOnPuzzleSolveEnd.Add(this, &TutorialStartScreen::OnTutorialEnd);
    else
      puzzle->EventOnPuzzleSolveEnd.Add(this, &TutorialStartScreen::OnPuzzleSolveEnd);
  }
}

void TutorialStartScreen::ShowPlume(bool play) {
  PointerDragAnimation* plume = PlumeAnimator.Get();
  if (!plume) return;
  // After a first drag screenIdx is already one ahead, so hiding may move the pointer to the next
  // screen's placement; ShowPlume(true) later sets the same one again.
  if (const auto placement = TutorialScreens::PlumeFor(screenIdx)) {
    PlaceLocally(plume->GetGameObject(), placement->localPosition);
    plume->GetTransform().SetRotation(engine::EulerToQuat({0.f, 0.f, placement->worldRotationZ}));
  }
  plume->GetGameObject().SetActive(play);
  plume->SetEnabled(play);
}

void TutorialStartScreen::DestroyCurrentArt() {
  Shardgram* puzzle = CurrentShardgram.Get();
  if (!puzzle) return;
  if (engine::World* world = puzzle->GetWorld()) world->Destroy(puzzle->Owner());
  CurrentShardgram = nullptr;
}

void TutorialStartScreen::OnFirstDrag() {
  if (Shardgram* puzzle = CurrentShardgram.Get()) {
    if (DragAndRotate* drag = puzzle->DragAndRotate())
      drag->OnFirstDragEvent.Remove(this, &TutorialStartScreen::OnFirstDrag);
  }
  ShowPlume(false);
}

void TutorialStartScreen::OnPuzzleSolve(const PuzzleData&, bool, uint8_t) {
  if (Shardgram* puzzle = CurrentShardgram.Get())
    puzzle->EventOnPuzzleSolve.Remove(this, &TutorialStartScreen::OnPuzzleSolve);
  if (engine::Text* hint = HintLabel.Get()) {
    if (engine::World* world = GetWorld()) engine::TweenSystem::Of(*world).Kill(static_cast<const void*>(hint));
    engine::TweenAlpha(*hint, 0.f, HINT_FADE_TIME);
  }
}

void TutorialStartScreen::OnPuzzleSolveEnd(const PuzzleData&, bool, uint8_t) {
  if (Shardgram* puzzle = CurrentShardgram.Get()) {
    RemoveControllerSolveEnd(*puzzle);
    puzzle->EventOnPuzzleSolveEnd.Remove(this, &TutorialStartScreen::OnPuzzleSolveEnd);
  }
  if (engine::Button* button = nextButton.Get()) {
    button->onClick.Add(this, &TutorialStartScreen::OnNextClick);
    button->GetGameObject().SetActive(true);
  }
  if (HandAnimator) HandAnimator->SetEnabled(true);
}

void TutorialStartScreen::OnTutorialEnd(const PuzzleData&, bool, uint8_t) {
  if (Shardgram* puzzle = CurrentShardgram.Get())
    puzzle->EventOnPuzzleSolveEnd.Remove(this, &TutorialStartScreen::OnTutorialEnd);
  // Listeners receive this screen by reference, so they are called before it is destroyed.
  if (!OnTutorialCompleteAction.Empty()) OnTutorialCompleteAction.Raise(*this);
  // The last puzzle stays on screen: it belongs to the game from now on, not to this screen.
  CurrentShardgram = nullptr;
  if (engine::World* world = GetWorld()) world->Destroy(Owner());
}

void TutorialStartScreen::OnNextClick() {
  // Clearing the click listeners first keeps a second tap under the rising cover from starting
  // another routine, which would advance screenIdx twice and skip a puzzle. OnPuzzleSolveEnd
  // subscribes again for the next round.
  if (nextButton) nextButton->onClick.Clear();
  StartRoutine(ChangeScreenRoutine());
  if (HandAnimator) HandAnimator->SetEnabled(false);
}

// The swap happens between the two awaits, so the old puzzle's removal and the new one's creation
// stay hidden behind the cover. Without a UIManager or loader the screen changes at once.
engine::Routine TutorialStartScreen::ChangeScreenRoutine() {
  UIManager* ui = UIManager::Instance();
  engine::Ref<Vantora::LoaderBetween> cover = ui ? ui->Loader() : nullptr;
  if (cover) co_await cover->Show();
  ChangeScreen();
  if (cover) co_await cover->Hide();
}

void TutorialStartScreen::SetIndexAndPack(int index) {
  if (Controller.setIndexAndPack) Controller.setIndexAndPack(index);
}

void TutorialStartScreen::RemoveControllerSolveEnd(Shardgram& puzzle) {
  if (Controller.removeSolveEndHandler) Controller.removeSolveEndHandler(puzzle);
}

}  // namespace Vantora
