/*
 * Polls the back key and the controller's Start once a frame and turns a press into at most one
 * step through the interface. Both paths need a live interface manager and game, hold off while
 * the tutorial runs, and then go by the game's current state. A press that fits no case is
 * dropped, not kept for later.
 */
#include "game/ui/AndroidBackButtonHandler.h"

#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/Pointer.h"
#include "game/core/Game.h"
#include "game/platform/GameContext.h"
#include "game/ui/UIManager.h"
#include "game/ui/puzzle_screen/IPuzzleUI.h"

namespace Vantora {

void AndroidBackButtonHandler::OnCreate() {
  if (!GetWorld()) return;
  if (GameContext::Of(*GetWorld()).Application().Platform() == PLATFORM_WITHOUT_BACK_KEY)
    GetWorld()->Destroy(&GetGameObject());
}

void AndroidBackButtonHandler::OnUpdate() {
  if (engine::Pointer::BackPressedThisFrame() && Game::Exist()) OnBackPressed();
  // A controller's Start is its menu key: the settings, from the gallery.
  if (const engine::GamepadInput* pad = GetWorld() ? engine::GamepadInput::Of(*GetWorld()) : nullptr;
      pad && pad->WasPressed(engine::GamepadButton::Start) && Game::Exist())
    OnStartPressed();
}

void AndroidBackButtonHandler::OnStartPressed() {
  UIManager* ui = UIManager::Instance();
  Game* game = Game::Instance();
  if (!ui || !game || game->CurrentState != GameState::MENU || ui->IsSomePanelOpened()) return;
  if (ui->TutorialInProgress && ui->TutorialInProgress()) return;
  ui->OpenSettingsPanel();
}

void AndroidBackButtonHandler::OnBackPressed() {
  // Looked up on the first press and again whenever the stored reference is empty, so neither
  // object has to exist when this component is created.
  if (!uiManager_) uiManager_ = UIManager::Instance();
  if (!game_) game_ = Game::Instance();
  UIManager* ui = uiManager_.Get();
  Game* game = game_.Get();
  if (!ui || !game) return;
  // Panels come before the tutorial check, so back still closes a panel opened during the
  // tutorial.
  if (ui->IsSomePanelOpened()) {
    ui->CloseTopPanel();
    return;
  }
  // The tutorial leads on with its own next button; leaving its solved puzzle would strand the player on it.
  if (ui->TutorialInProgress && ui->TutorialInProgress()) return;
  // A PuzzleUI set on this component wins over the manager's. The cast gives null for a missing
  // screen or one that is no IPuzzleUI, and the press then does nothing.
  auto* puzzle = dynamic_cast<IPuzzleUI*>(PuzzleUI ? PuzzleUI.Get() : ui->PuzzleUI.Get());
  if (!puzzle) return;
  if (game->CurrentState == GameState::PUZZLE)
    puzzle->Back();
  else if (game->CurrentState == GameState::RESULT)
    puzzle->ReturnToMenu();
}

}  // namespace Vantora
