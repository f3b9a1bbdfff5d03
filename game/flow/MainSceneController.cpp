/*
 * Runs the main scene from its covered start through gallery, puzzle and result, and through the
 * tutorial. OnStart gathers the screens and effects, then the number of solved puzzles decides
 * between gallery and tutorial. Transitions are routines that fade the cover in, swap what lies
 * behind it and fade it out again. A click passes the difficulty check, LoadPuzzle,
 * EnterPuzzleRoutine and PuzzleRoutine; the puzzle's own events then lead to the result. These
 * steps share Game's CurrentState and CurrentShardgram, and flow_, which holds the chosen level
 * and difficulty.
 */
#include "game/flow/MainSceneController.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/assets/AssetsManager.h"
#include "game/core/Game.h"
#include "game/flow/FlyingCopyAnimation.h"
#include "game/flow/NextPuzzleMarker.h"
#include "game/flow/PuzzleFactory.h"
#include "game/flow/RateUsRule.h"
#include "game/flow/TutorialStartScreen.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/GameContext.h"
#include "game/platform/LocalCalendar.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/NewSolvedVFX.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/VFXDisableAfterPlay.h"
#include "game/ui/UIManager.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/NextPuzzleAnimator.h"
#include "game/ui/gallery/PuzzleButtonView.h"
#include "game/ui/motion/LoaderBetween.h"
#include "game/ui/puzzle_screen/PuzzleUI.h"

namespace Vantora {

namespace {

// Game holds the puzzle as a plain component, hence the cast; the answer is null without a Game,
// without a puzzle, or when the component is of another type.
Shardgram* CurrentShardgram() {
  Game* game = Game::Exist() ? Game::Instance() : nullptr;
  return game ? dynamic_cast<Shardgram*>(game->CurrentShardgram.Get()) : nullptr;
}

// Without a locale manager the text id itself is returned, so the caller still has something to
// show.
std::string Localised(const char* sid) {
  return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : std::string(sid);
}

// A copy of an interface template as the last child of the safe area; null (logged) when there is none.
template <class T>
T* CopyUnderSafeArea(UIManager& ui, const char* templateName) {
  engine::GameObject* safeArea = ui.SafeArea();
  engine::GameObject* copy = safeArea ? ui.CopyTemplate(templateName, safeArea) : nullptr;
  if (!copy) {
    engine::Log::Error(std::string("MainSceneController: no interface template ") + templateName);
    return nullptr;
  }
  T* found = copy->GetComponentInChildren<T>(true);
  if (!found) {
    engine::Log::Error(std::string("MainSceneController: the template ") + templateName + " has no " + T::kTypeName);
    // A copy without the wanted component would stay under the safe area with nobody holding it,
    // so it goes at once.
    ui.GetWorld()->DestroyImmediate(copy);
  }
  return found;
}

}  // namespace

// Fills only the references that are still empty, so anything set beforehand is kept. It has to
// run before the rest of OnStart, which uses these fields.
void MainSceneController::TakeSceneObjects() {
  UIManager* ui = UIManager::Instance();
  if (!LoaderBetween) LoaderBetween = ui->Loader();
  if (!MenuUI) MenuUI = CopyUnderSafeArea<Vantora::MenuUI>(*ui, GALLERY_TEMPLATE);
  if (!PuzzleUI) PuzzleUI = CopyUnderSafeArea<Vantora::PuzzleUI>(*ui, PUZZLE_UI_TEMPLATE);
  if (!NextPuzzleAnimator) {
    // There is no early exit, so with several animators in the scene the last one found is used.
    for (Vantora::NextPuzzleAnimator* a : GetWorld()->FindObjectsOfType<Vantora::NextPuzzleAnimator>(true))
      NextPuzzleAnimator = a;
    if (!NextPuzzleAnimator) NextPuzzleAnimator = Owner()->AddComponent<Vantora::NextPuzzleAnimator>();
  }
  if (!PuzzleSolvedVFX)
    for (NewSolvedVFX* vfx : GetWorld()->FindObjectsOfType<NewSolvedVFX>(true)) PuzzleSolvedVFX = vfx;
  if (!PuzzleSolvedVFX) {
    PuzzleSolvedVFX = CopyUnderSafeArea<NewSolvedVFX>(*ui, NEW_SOLVED_VFX_TEMPLATE);
    // Only a fresh copy is switched off here; an effect found in the scene keeps its active state.
    if (NewSolvedVFX* vfx = PuzzleSolvedVFX.Get()) vfx->Owner()->SetActive(false);
  }
  // This search can also return NewSolvedVFX objects, which belong to the gallery buttons, so they
  // are filtered out.
  if (!PSolveVFX)
    for (VFXDisableAfterPlay* vfx : GetWorld()->FindObjectsOfType<VFXDisableAfterPlay>(true))
      if (!dynamic_cast<NewSolvedVFX*>(vfx)) PSolveVFX = vfx;
  if (!PSolveVFX) {
    if (engine::GameObject* copy = ui->CopyTemplate(SOLVE_VFX_TEMPLATE, nullptr)) {
      copy->SetActive(false);
      PSolveVFX = copy->GetComponent<VFXDisableAfterPlay>();
      if (!PSolveVFX) GetWorld()->DestroyImmediate(copy);
    }
    if (!PSolveVFX)
      engine::Log::Warning("MainSceneController: no solve effect (template SolveVFX); solves end without it");
  }

  ui->LoaderBetween = LoaderBetween;
  ui->MenuUI = MenuUI.Get();
  ui->PuzzleUI = PuzzleUI.Get();
  ui->MainScene = this;
  // The callbacks below are stored in other objects that may outlive this controller. They hold a
  // Ref instead of a bare pointer and answer false or -1 once the controller is gone.
  engine::Ref<MainSceneController> self(this);
  ui->TutorialInProgress = [self] { return self.Get() && self->TutorialInProgress(); };

  Game* game = Game::Instance();
  game->Hooks.currentPuzzleIndex = [self] { return self.Get() ? self->CurrentPuzzleIndex() : -1; };
}

void MainSceneController::OnStart() {
  TakeSceneObjects();
  engine::Ref<MainSceneController> self(this);
  if (MenuUI) {
    MenuUI->Init([self](const PuzzleData& puzzle, PuzzleButtonView* button) {
      if (self.Get()) self->LoadPuzzleWithDifficultyCheck(puzzle, button);
    });
  }
  if (PuzzleUI) PuzzleUI->Init();
  // The scene starts covered, carrying on the cover the start-up faded in before the switch.
  if (LoaderBetween) LoaderBetween->Owner()->SetActive(true);

  if (MainSceneFlow::OnSceneStart(Game::Instance()->NumSolvedPuzzles()) == MainSceneFlow::StartAction::GALLERY) {
    GoToMenu();
    SetNextPuzzleAnimator();
  } else {
    StartRoutine(TutorialRoutine());
    HideMenuUI();
  }
}

void MainSceneController::OnDestroy() {
  // Game may already have been destroyed when the scene is torn down. The TutorialInProgress
  // callback on the UI manager is left in place, since its Ref check covers it.
  if (Game::Exist()) {
    Game* game = Game::Instance();
    game->Hooks.currentPuzzleIndex = nullptr;
  }
  AManager<MainSceneController>::OnDestroy();
}

void MainSceneController::GoToMenu() {
  // MenuRoutine sets MENU before its first wait, so a second call during the fade does not start
  // another routine.
  if (Game::Instance()->CurrentState != GameState::MENU) StartRoutine(MenuRoutine());
}

void MainSceneController::HideMenuUI() {
  if (MenuUI) MenuUI->Hide();
}

void MainSceneController::ShowPuzzleUI() {
  if (PuzzleUI) PuzzleUI->Show();
}

void MainSceneController::HidePuzzle() {
  if (PuzzleUI) PuzzleUI->Hide();
  Game* game = Game::Instance();
  // The reference is reset straight away, so CurrentShardgram() answers none from here on,
  // whenever the engine carries out the destruction.
  if (engine::Component* puzzle = game->CurrentShardgram.Get()) GetWorld()->Destroy(puzzle->Owner());
  game->CurrentShardgram.Reset();
}

engine::Routine MainSceneController::MenuRoutine() {
  Game::Instance()->CurrentState = GameState::MENU;
  if (LoaderBetween) co_await LoaderBetween->Show();
  // The puzzle is removed only once the cover is fully in, so the player does not see it vanish.
  HidePuzzle();
  // Worked out once after the wait and used again for the log line, so the log agrees with what
  // was shown.
  const bool showGallery = !TutorialInProgress() && MenuUI;
  if (showGallery) MenuUI->Show();
  if (LoaderBetween) co_await LoaderBetween->Hide();
  LogUncovered();
  if (showGallery) engine::Log::Info("Main: gallery shown");
}

// Both the menu and the tutorial routine end here; the flag lets only the first uncovering of this
// controller log the line and start the fetch.
void MainSceneController::LogUncovered() {
  // Scripts wait for this line before they act on the main scene.
  if (uncovered_) return;
  uncovered_ = true;
  engine::Log::Info("Main: cover faded out");
  // The first screen is up: the packaged files a browser's first visit left for later come now.
  AssetsManager::FetchPackagedLater();
}

void MainSceneController::LoadPuzzleWithDifficultyCheck(const PuzzleData& puzzle, PuzzleButtonView* button) {
  // -1 stands for a click that came without a button.
  const int difficulty = button ? button->Difficulty() : -1;
  if (MainSceneFlow::OnPuzzleClick(difficulty) == MainSceneFlow::ClickAction::LOAD_PUZZLE) {
    LoadPuzzle(puzzle, button);
    return;
  }
  engine::Ref<MainSceneController> self(this);
  engine::Ref<PuzzleButtonView> clicked(button);
  // The panel answers later, so the puzzle is copied into the callback and the button is held by a
  // Ref. If the button is gone by then, LoadPuzzle gets null and the puzzle opens without a flying
  // copy.
  UIManager::Instance()->ShowChooseDifficultyPanel(difficulty, [self, clicked, puzzle](int chosen) {
    if (!self.Get()) return;
    // The choice must reach flow_ before LoadPuzzle, because PuzzleRoutine creates the puzzle from
    // flow_.CurrentPuzzleDifficulty.
    self->flow_.OnDifficultyChosen(static_cast<uint8_t>(chosen));
    self->LoadPuzzle(puzzle, clicked.Get());
  });
}

void MainSceneController::LoadPuzzle(const PuzzleData& puzzle, PuzzleButtonView* button) {
  // Without a gallery the level is -1. EnterPuzzleRoutine replaces this value with the button's
  // own index when a copy flies.
  flow_.CurrentPuzzleIndex = MenuUI ? MenuUI->GetPuzzleLevelNum(puzzle.packUID, puzzle.puzzleUID) : -1;
  StartRoutine(EnterPuzzleRoutine(puzzle, engine::Ref<PuzzleButtonView>(button)));
}

// Both parameters are taken by value because the routine goes on after its caller has returned; a
// reference to the puzzle could dangle after the first wait.
engine::Routine MainSceneController::EnterPuzzleRoutine(PuzzleData puzzle, engine::Ref<PuzzleButtonView> button) {
  Game* game = Game::Instance();
  const MainSceneFlow::EnterAction action = MainSceneFlow::OnEnterRequest(game->CurrentState);
  if (action == MainSceneFlow::EnterAction::DROP) co_return;
  if (action == MainSceneFlow::EnterAction::COVER_THEN_ENTER) {
    if (LoaderBetween) co_await LoaderBetween->Show();
    HidePuzzle();
  }
  // Read only now, since the button may have been destroyed while the cover faded in. The block
  // below dereferences it, so ShouldFlyCopy has to answer false when its first argument is false.
  PuzzleButtonView* clicked = button.Get();
  UIManager* ui = UIManager::Instance();
  if (MainSceneFlow::ShouldFlyCopy(clicked != nullptr, game->GetPuzzleProgress(puzzle) != nullptr) && ui->SafeArea()) {
    engine::GameObject* copy =
        GetWorld()->Instantiate(*clicked->Owner(), &ui->SafeArea()->GetTransform(), /*keepWorld=*/true);
    TempPuzzleRect = copy;
    // The original is hidden after the copy is made, otherwise the copy would start out hidden
    // too.
    clicked->SetHide(true);
    engine::Ref<PuzzleButtonView> copyView(copy->GetComponent<PuzzleButtonView>());
    // With reduced motion the copy stays where the button was while the cover fades in.
    if (!GameContext::ReducedMotion())
      FlyingCopyAnimation::Start(engine::TweenSystem::Of(*GetWorld()), copy->GetTransform(), [copyView] {
        if (PuzzleButtonView* view = copyView.Get()) view->HideNumberLabel();
      });
    flow_.CurrentPuzzleIndex = clicked->Index();
  }
  StartRoutine(PuzzleRoutine(puzzle));
}

engine::Routine MainSceneController::PuzzleRoutine(PuzzleData puzzle) {
  Game* game = Game::Instance();
  // Set before the wait, so a request that arrives during the fade is judged by OnEnterRequest
  // against PUZZLE and no longer against the gallery's state.
  game->CurrentState = GameState::PUZZLE;
  if (LoaderBetween) co_await LoaderBetween->Show();
  // The flying copy stays until the cover is in, which hides its removal. When none was made the
  // Ref is empty and nothing happens.
  if (engine::GameObject* copy = TempPuzzleRect.Get()) GetWorld()->Destroy(copy);
  TempPuzzleRect.Reset();

  Shardgram* shardgram = PuzzleFactory::Of(*GetWorld()).Create(*game, puzzle, flow_.CurrentPuzzleDifficulty, false, -1);
  const MainSceneFlow::PuzzleLoadFallback fallback = MainSceneFlow::OnPuzzleCreated(shardgram != nullptr);
  if (fallback.backToMenu) {
    // Without a puzzle the player would stay covered: back to the gallery, told why.
    engine::Log::Error("MainSceneController: puzzle " + puzzle.packUID + "/" + puzzle.puzzleUID +
                       " could not be created; back to the gallery");
    if (shardgram) GetWorld()->Destroy(shardgram->Owner());
    game->CurrentShardgram.Reset();
    if (MenuUI && !TutorialInProgress()) MenuUI->Show();
    // The state goes back to MENU before the cover lifts, so the next click in the gallery is
    // judged as one made from the menu.
    game->CurrentState = GameState::MENU;
    if (LoaderBetween) co_await LoaderBetween->Hide();
    // Shown after the cover has faded out, so the message is not hidden behind it.
    UIManager::Instance()->ShowInfoPanel(Localised(fallback.infoTextSID.c_str()));
    co_return;
  }
  // The handlers are attached while the cover is still up, before the player can see the puzzle.
  // Each one removes itself when it fires, so it runs once per puzzle.
  shardgram->EventOnPuzzleSolve.Add(this, &MainSceneController::OnPuzzleSolved);
  shardgram->EventOnPuzzleSolveEnd.Add(this, &MainSceneController::OnPuzzleSolveEnd);
  if (DragAndRotate* drag = shardgram->DragAndRotate())
    drag->OnFirstDragEvent.Add(this, &MainSceneController::OnFirstDragEvent);
  HideMenuUI();
  engine::Log::Info("Main: playing " + puzzle.packUID + "/" + puzzle.puzzleUID + " at difficulty " +
                    std::to_string(flow_.CurrentPuzzleDifficulty) + ", level " +
                    std::to_string(flow_.CurrentPuzzleIndex));
  game->OnLevelStart(flow_.CurrentPuzzleIndex, flow_.CurrentPuzzleDifficulty, puzzle.puzzleUID);
  if (LoaderBetween) co_await LoaderBetween->Hide();
}

void MainSceneController::OnFirstDragEvent() {
  // The routine is started on PuzzleUI, so it belongs to that component and not to this
  // controller.
  if (PuzzleUI) PuzzleUI->StartRoutine(PuzzleUI->HintForAdCoroutine(false));
  if (Shardgram* shardgram = CurrentShardgram())
    if (DragAndRotate* drag = shardgram->DragAndRotate())
      drag->OnFirstDragEvent.Remove(this, &MainSceneController::OnFirstDragEvent);
}

// First of two steps: the solve hides the puzzle's controls, and the result waits for
// OnPuzzleSolveEnd.
void MainSceneController::OnPuzzleSolved(const PuzzleData& /*puzzle*/, bool /*IsFast*/, uint8_t /*Difficulty*/) {
  if (Shardgram* shardgram = CurrentShardgram())
    shardgram->EventOnPuzzleSolve.Remove(this, &MainSceneController::OnPuzzleSolved);
  if (PuzzleUI) PuzzleUI->HideUI();
}

// Tutorial puzzles arrive here as well, through the handler that TutorialRoutine hands to the
// tutorial's controller.
void MainSceneController::OnPuzzleSolveEnd(const PuzzleData& puzzle, bool IsFast, uint8_t Difficulty) {
  Game* game = Game::Instance();
  game->CurrentState = GameState::RESULT;
  if (Shardgram* shardgram = CurrentShardgram())
    shardgram->EventOnPuzzleSolveEnd.Remove(this, &MainSceneController::OnPuzzleSolveEnd);
  if (PuzzleUI) PuzzleUI->ShowResult(IsFast);
  // Saving comes before the steps that read progress: the celebration takes the pack's record, and
  // the rating prompt and the next-puzzle marker both work from Game.
  game->SaveSolvedPuzzle(puzzle, Difficulty);
  // The tutorial shows its result once, at its end.
  if (!TutorialInProgress()) CelebrateOnResult(puzzle, Difficulty);
  engine::Log::Info("Main: solved " + puzzle.packUID + "/" + puzzle.puzzleUID + " at difficulty " +
                    std::to_string(Difficulty) + (IsFast ? ", fast" : ""));
  flow_.OnPuzzleSolveEnd();
  if (MenuUI) MenuUI->PuzzlesGaleryView->SetPuzzleSolved(puzzle.packUID, puzzle.puzzleUID, Difficulty);
  if (VFXDisableAfterPlay* vfx = PSolveVFX.Get()) vfx->PlayVFX();
  ShowRateUsIfNeed();
  SetNextPuzzleAnimator();
}

void MainSceneController::CelebrateOnResult(const PuzzleData& puzzle, uint8_t difficulty) {
  Vantora::ResultPanel* panel = PuzzleUI ? PuzzleUI->ResultPanel.Get() : nullptr;
  if (!panel) return;
  Game* game = Game::Instance();
  // The record may be null, when there is no progress at all or none for this pack. The shared
  // pointer keeps it alive while ResultCelebration::For works with the raw one.
  const std::shared_ptr<ShardgramTypeDefs::UserProfile::PackProgress> progress =
      game->UserProgress() ? game->UserProgress()->GetPackProgress(puzzle.packUID) : nullptr;
  const ResultCelebration celebration =
      ResultCelebration::For(difficulty, game->PackInfoDict().Find(puzzle.packUID), progress.get());
  panel->Celebrate(celebration);
  engine::Log::Info("Main: result with " + std::to_string(celebration.Stars) + " stars, pack " + puzzle.packUID + " " +
                    celebration.ProgressText());
}

void MainSceneController::ShowRateUsIfNeed() {
  Game* game = Game::Instance();
  RateUsRule::ShowRateUsIfNeed(*game, *ConfigManager::Instance(), LocalCalendar::Now());
}

// With no next puzzle, or no button for it, the method leaves the animator as it was, so an
// earlier mark is not cleared here.
void MainSceneController::SetNextPuzzleAnimator() {
  if (!MenuUI || !NextPuzzleAnimator) return;
  std::shared_ptr<PuzzleData> next = NextPuzzleMarker::FindPuzzle(*Game::Instance());
  if (!next) {
    engine::Log::Info("Main: no next puzzle to mark");
    return;
  }
  if (PuzzleButtonView* button = MenuUI->GetNextPuzzleButtonView(*next)) {
    NextPuzzleAnimator->SetNewActive(button);
    engine::Log::Info("Main: next puzzle " + next->packUID + "/" + next->puzzleUID);
  }
}

engine::Routine MainSceneController::TutorialRoutine() {
  // flow_ is told before the first wait, so code that asks about the tutorial during the fade
  // finds it already begun.
  flow_.OnTutorialStart();
  if (LoaderBetween) co_await LoaderBetween->Show();
  // Created behind the cover; a missing template gives null, which the flow turns into the gallery
  // fallback.
  TutorialStartScreen* screen = CopyUnderSafeArea<TutorialStartScreen>(*UIManager::Instance(), TUTORIAL_TEMPLATE);
  if (MainSceneFlow::OnTutorialTemplate(screen != nullptr) == MainSceneFlow::TutorialAction::SHOW_GALLERY) {
    // Without the tutorial the player still gets the game: the gallery.
    flow_.OnTutorialComplete();
    Game::Instance()->CurrentState = GameState::MENU;
    if (MenuUI) MenuUI->Show();
    SetNextPuzzleAnimator();
  } else {
    engine::Ref<MainSceneController> self(this);
    screen->Controller.setIndexAndPack = [self](int index) {
      if (self.Get()) self->SetIndexAndPack(index);
    };
    screen->Controller.addSolveEndHandler = [self](Shardgram& puzzle) {
      if (self.Get()) puzzle.EventOnPuzzleSolveEnd.Add(self.Get(), &MainSceneController::OnPuzzleSolveEnd);
    };
    screen->Controller.removeSolveEndHandler = [self](Shardgram& puzzle) {
      if (self.Get()) puzzle.EventOnPuzzleSolveEnd.Remove(self.Get(), &MainSceneController::OnPuzzleSolveEnd);
    };
    // Added directly instead of through a Ref callback; OnTutorialComplete takes it off again as
    // its first step.
    screen->OnTutorialCompleteAction.Add(this, &MainSceneController::OnTutorialComplete);
  }
  if (LoaderBetween) co_await LoaderBetween->Hide();
  LogUncovered();
  if (screen) engine::Log::Info("Main: tutorial started");
}

void MainSceneController::OnTutorialComplete(TutorialStartScreen& screen) {
  screen.OnTutorialCompleteAction.Remove(this, &MainSceneController::OnTutorialComplete);
  if (PuzzleUI) {
    // Hide clears the puzzle screen first, then its object is made active so that the result can
    // appear even if the tutorial had left it switched off.
    PuzzleUI->Hide();
    PuzzleUI->Owner()->SetActive(true);
    PuzzleUI->ShowResult(true);
    // OnPuzzleSolveEnd skipped the celebration during the tutorial, so it is made up for here,
    // once, with the last puzzle and difficulty 0.
    if (Shardgram* last = CurrentShardgram()) CelebrateOnResult(last->PuzzleData, 0);
  }
  flow_.OnTutorialComplete();
  engine::Log::Info("Main: tutorial complete");
}

void MainSceneController::PlayNewSolvedVFX(engine::Transform& puzzleButtonTransform) {
  NewSolvedVFX* shared = PuzzleSolvedVFX.Get();
  if (!shared) return;
  // One shared effect serves the buttons. If it is still playing on a first button when a second
  // one asks, the second gets a copy of its own, because moving the shared one would cut the first
  // short.
  if (shared->IsPlaying()) {
    engine::GameObject* copy = GetWorld()->Instantiate(*shared->Owner(), &puzzleButtonTransform);
    if (auto* vfx = copy->GetComponent<NewSolvedVFX>()) vfx->PlayVFX(true);
    return;
  }
  // keepWorld is false so that the effect takes its place relative to the new button instead of
  // staying where the previous one was.
  shared->Owner()->GetTransform().SetParent(&puzzleButtonTransform, /*keepWorld=*/false);
  shared->PlayVFX(false);
}

}  // namespace Vantora
