#pragma once
// The back key (Escape on the desktop): closes the top panel, else leaves the puzzle or the result screen. It
// stays on every platform that has a back key (Android, the desktop) and removes its own object where there is
// none (iOS).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vantora {

class Game;
class UIManager;

class AndroidBackButtonHandler : public engine::Component {
 public:
  static constexpr const char* PLATFORM_WITHOUT_BACK_KEY = "iOS";

  // The in-puzzle screen (an IPuzzleUI), set in code; the interface manager's when unset.
  engine::Ref<engine::Component> PuzzleUI;
  REFLECT(AndroidBackButtonHandler)

  void OnCreate() override;
  void OnUpdate() override;
  // What one press of the back key does.
  void OnBackPressed();
  // The controller's Start: opens the settings page from the gallery.
  void OnStartPressed();

 private:
  engine::Ref<Vantora::UIManager> uiManager_;
  engine::Ref<Vantora::Game> game_;
};

}  // namespace Vantora
