#pragma once
// The settings page (a full panel): switches for the interface sounds, the music, vibration, the reminder
// notifications and reduced motion, the privacy page, and the language (its button opens the list of languages;
// a choice is stored under "Lang" and applied to the labels at once).
#include <vector>

#include "engine/ui/Button.h"
#include "game/ui/panels/BasePanel.h"
#include "game/ui/panels/ButtonTurnOffMaker.h"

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
  // [0] sound, [1] music, [2] vibration, [3] reminders, [4] reduced motion (shown "off" while motion is full).
  std::vector<engine::Ref<ButtonTurnOffMaker>> ButtonTurnOffArray;
  engine::Ref<engine::Button> TermsAndPrivacyButton;
  engine::Ref<engine::Button> LanguageButton;
  // The reduced-motion switch ("SID_REDUCED_MOTION"); its look is ButtonTurnOffArray[4]. Both optional.
  engine::Ref<engine::Button> ReducedMotionButton;
  REFLECT_DERIVED(SettingsPanel, BasePanel, CloseButton, SoundButton, MusicButton, VibrationButton, RemindersButton,
                  ButtonTurnOffArray, TermsAndPrivacyButton, LanguageButton, ReducedMotionButton)

  void Init(CloseCallback OnCloseCallback);
  void Close() override;

  void OnCloseButtonClick() { Close(); }
  void OnSoundButtonClick();
  void OnMusicButtonClick();
  void OnVibrationButtonClick();
  void OnRemindersButtonClick();
  void OnTermsAndPrivacyButtonClick();
  // Switches reduced motion on and off; stored as "REDUCED_MOTION".
  void OnReducedMotionButtonClick();
  // Opens the list of languages.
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
