#pragma once
// The settings page (a full panel): switches for the interface sounds, the music, vibration and the reminder
// notifications, the privacy page, and the language (English / Russian, stored under "Lang" and applied to
// the labels at once).
#include <vector>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ButtonTurnOffMaker.h"

namespace Vantora {

class GameNotificationsManager;

class SettingsPanel : public BasePanel {
 public:
  static constexpr int VIBRATION_ON = 2;
  static constexpr int VIBRATION_OFF = 1;

  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Button> SoundButton;
  engine::Ref<engine::Button> MusicButton;
  engine::Ref<engine::Button> VibrationButton;
  engine::Ref<engine::Button> RemindersButton;
  // [0] sound, [1] music, [2] vibration, [3] reminders.
  std::vector<engine::Ref<ButtonTurnOffMaker>> ButtonTurnOffArray;
  engine::Ref<engine::Button> TermsAndPrivacyButton;
  engine::Ref<engine::Button> LanguageButton;
  REFLECT_DERIVED(SettingsPanel, BasePanel, CloseButton, SoundButton, MusicButton, VibrationButton, RemindersButton,
                  ButtonTurnOffArray, TermsAndPrivacyButton, LanguageButton)

  void Init(CloseCallback OnCloseCallback);
  void Close() override;

  void OnCloseButtonClick() { Close(); }
  void OnSoundButtonClick();
  void OnMusicButtonClick();
  void OnVibrationButtonClick();
  void OnRemindersButtonClick();
  void OnTermsAndPrivacyButtonClick();
  // Switches between English and Russian.
  void OnLanguageButtonClick();

 private:
  void InitButtonTurnOffs();
  void SetLook(size_t index, bool isTurnOff);
  bool VibrationOff();
  // The game's notifications manager, null in a scene without one.
  GameNotificationsManager* Reminders();

  CloseCallback onCloseCallback_;
};

}  // namespace Vantora
