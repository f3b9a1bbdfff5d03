#pragma once
// The gallery screen: the scrolling list of packs, the settings button and the play button. The main scene
// copies its template under the safe area and calls Init once.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/content/PuzzleData.h"
#include "game/ui/gallery/IMenuUI.h"
#include "game/ui/gallery/MenuPlayButton.h"
#include "game/ui/gallery/PuzzleClickCallback.h"
#include "game/ui/gallery/PuzzlesGaleryView.h"

namespace Vantora {

class PuzzleButtonView;

class MenuUI : public engine::Component, public IMenuUI {
 public:
  engine::Ref<Vantora::PuzzlesGaleryView> PuzzlesGaleryView;
  engine::Ref<engine::Button> SettingsButton;
  engine::Ref<engine::Button> PlayButton;
  REFLECT(MenuUI, PuzzlesGaleryView, SettingsButton, PlayButton)

  // The play button's puzzle search; the game's when unset.
  MenuPlayButton::NextNotSolved NextNotSolved;
  // Whether the settings show the play button; the configuration's when unset.
  std::function<bool()> ShowPlayInMenu;

  void Init(PuzzleClickCallback ClickCallback);
  void Show() override;
  void Hide() override;
  int GetPuzzleLevelNum(const std::string& PackUID, const std::string& PuzzleUID) const;
  PuzzleButtonView* GetNextPuzzleButtonView(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const;
  void OnSettingsButtonClick();
  void OnPlayButtonClick();
};

}  // namespace Vantora
