/*
 * Connects the gallery screen's buttons to the game. Init wires the clicks and decides whether the
 * play button appears; UIManager calls Hide and Show around full panels. A settings click goes to
 * UIManager, a play click picks a puzzle and passes it to the main scene's controller.
 */
#include "game/ui/gallery/MenuUI.h"

#include "engine/log/Log.h"
#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "game/ui/IMainSceneController.h"
#include "game/ui/UIManager.h"
#include "game/ui/gallery/PuzzleButtonView.h"

namespace Vantora {

void MenuUI::Init(PuzzleClickCallback ClickCallback) {
  if (PuzzlesGaleryView) {
    PuzzlesGaleryView->Init(std::move(ClickCallback));
    PuzzlesGaleryView->StartRoutine(PuzzlesGaleryView->UpdateAllSolvedPuzzles());
  }
  // The handlers hold a Ref, so a click that arrives after this component is gone does nothing.
  engine::Ref<MenuUI> self(this);
  if (SettingsButton)
    SettingsButton->onClick.Add(
        [self] {
          if (auto* m = self.Get()) m->OnSettingsButtonClick();
        },
        this);
  // A ShowPlayInMenu callback overrides the configuration; with neither of them the button is
  // hidden.
  const bool showPlay =
      ShowPlayInMenu ? ShowPlayInMenu() : (ConfigManager::Exist() && ConfigManager::Instance()->IsShowPlayInMenu());
  if (!PlayButton) return;
  if (!MenuPlayButton::IsShown(showPlay)) {
    PlayButton->GetGameObject().SetActive(false);
    return;
  }
  PlayButton->onClick.Add(
      [self] {
        if (auto* m = self.Get()) m->OnPlayButtonClick();
      },
      this);
}

// The play button's own active flag is left alone, so one that Init switched off stays off.
void MenuUI::Show() {
  if (PuzzlesGaleryView) PuzzlesGaleryView->GetGameObject().SetActive(true);
  if (SettingsButton) SettingsButton->GetGameObject().SetActive(true);
}

void MenuUI::Hide() {
  if (PuzzlesGaleryView) PuzzlesGaleryView->GetGameObject().SetActive(false);
  if (SettingsButton) SettingsButton->GetGameObject().SetActive(false);
}

int MenuUI::GetPuzzleLevelNum(const std::string& PackUID, const std::string& PuzzleUID) const {
  // -1 stands for no gallery view.
  return PuzzlesGaleryView ? PuzzlesGaleryView->GetPuzzleLevelNum(PackUID, PuzzleUID) : -1;
}

PuzzleButtonView* MenuUI::GetNextPuzzleButtonView(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const {
  return PuzzlesGaleryView ? PuzzlesGaleryView->GetNextPuzzleButtonView(puzzle) : nullptr;
}

void MenuUI::OnSettingsButtonClick() {
  if (UIManager::Exist()) UIManager::Instance()->OpenSettingsPanel();
}

void MenuUI::OnPlayButtonClick() {
  std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> puzzle;
  // A lookup set on this component wins over Game. With neither, an empty one is passed so that
  // the warning is still logged.
  if (NextNotSolved)
    puzzle = MenuPlayButton::Target(NextNotSolved);
  else if (Game::Exist())
    puzzle = MenuPlayButton::Target(*Game::Instance());
  else
    puzzle = MenuPlayButton::Target(MenuPlayButton::NextNotSolved{});
  if (!puzzle) return;
  if (IMainSceneController* controller = IMainSceneController::Current()) controller->LoadPuzzle(*puzzle, nullptr);
}

}  // namespace Vantora
