/*
 * Connects the settings switches to the systems that hold the settings. Init wires the buttons
 * that exist and sets each switch's look from the current state; a click then changes the setting
 * in SoundManager, GameContext or GameNotificationsManager and updates that one look through
 * SetLook. Looks are addressed by a fixed index into ButtonTurnOffArray, so the order of that
 * array must match the indices used here.
 */
#include "game/ui/panels/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/content/ConfigManager.h"
#include "game/content/Constants.h"
#include "game/core/Game.h"
#include "game/core/GameNotificationsManager.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/GameContext.h"
#include "game/ui/UIManager.h"

namespace Vantora {

// Adds the click handlers without a guard, so call it once per panel.
void SettingsPanel::Init(CloseCallback OnCloseCallback) {
  onCloseCallback_ = std::move(OnCloseCallback);
  if (SoundButton) SoundButton->onClick.Add(this, &SettingsPanel::OnSoundButtonClick);
  if (MusicButton) MusicButton->onClick.Add(this, &SettingsPanel::OnMusicButtonClick);
  if (VibrationButton) VibrationButton->onClick.Add(this, &SettingsPanel::OnVibrationButtonClick);
  if (RemindersButton) RemindersButton->onClick.Add(this, &SettingsPanel::OnRemindersButtonClick);
  if (TermsAndPrivacyButton) TermsAndPrivacyButton->onClick.Add(this, &SettingsPanel::OnTermsAndPrivacyButtonClick);
  if (LanguageButton) LanguageButton->onClick.Add(this, &SettingsPanel::OnLanguageButtonClick);
  if (CloseButton) CloseButton->onClick.Add(this, &SettingsPanel::OnCloseButtonClick);
  if (ReducedMotionButton) ReducedMotionButton->onClick.Add(this, &SettingsPanel::OnReducedMotionButtonClick);
  InitButtonTurnOffs();
}

void SettingsPanel::Close() {
  // Plays no closing animation: the callback receives the panel and does the rest, and without a
  // callback nothing happens.
  if (onCloseCallback_) onCloseCallback_(this);
}

// A missing entry or an empty reference is skipped, so a setting still switches when its look is
// absent.
void SettingsPanel::SetLook(size_t index, bool isTurnOff) {
  if (index < ButtonTurnOffArray.size())
    if (ButtonTurnOffMaker* look = ButtonTurnOffArray[index].Get()) look->SetTurnOff(isTurnOff);
}

// Without a world this is false, so the switch is drawn as on.
bool SettingsPanel::VibrationOff() { return GetWorld() && !GameContext::Of(*GetWorld()).IsVibrationOn(); }

void SettingsPanel::InitButtonTurnOffs() {
  SoundManager* sound = SoundManager::Exist() ? SoundManager::Instance() : nullptr;
  SetLook(0, sound ? sound->IsMuted : false);
  SetLook(1, sound ? sound->IsBGMuted : false);
  SetLook(2, VibrationOff());
  GameNotificationsManager* reminders = Reminders();
  // Without a notifications manager the switch is drawn as on, though its click then does nothing.
  SetLook(3, reminders && !reminders->RemindersOn());
  // Reversed compared with vibration: without a world, or with full motion, the switch is drawn as
  // off.
  SetLook(4, !(GetWorld() && GameContext::Of(*GetWorld()).IsReducedMotion()));
}

GameNotificationsManager* SettingsPanel::Reminders() {
  if (!Game::Exist() || !Game::Instance()->Owner()) return nullptr;
  return Game::Instance()->Owner()->GetComponent<GameNotificationsManager>();
}

void SettingsPanel::OnReducedMotionButtonClick() {
  if (!GetWorld()) return;
  GameContext& context = GameContext::Of(*GetWorld());
  const bool on = !context.IsReducedMotion();
  context.SetReducedMotion(on);
  SetLook(4, !on);
}

void SettingsPanel::OnSoundButtonClick() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  sound->MuteUISounds();
  // Read back after the call, so the look shows the state the manager ended up in.
  SetLook(0, sound->IsMuted);
}

void SettingsPanel::OnMusicButtonClick() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  sound->MuteBG();
  SetLook(1, sound->IsBGMuted);
}

void SettingsPanel::OnVibrationButtonClick() {
  if (!GetWorld()) return;
  GameContext& context = GameContext::Of(*GetWorld());
  const bool on = !context.IsVibrationOn();
  context.SetVibrationOn(on);
  // The context changes the running game, while this stores the choice as 2 for on or 1 for off; 0
  // is never written here.
  context.Prefs().SetInt(ConfigManager::VIBRATION_KEY, on ? VIBRATION_ON : VIBRATION_OFF);
  SetLook(2, !on);
}

void SettingsPanel::OnRemindersButtonClick() {
  GameNotificationsManager* reminders = Reminders();
  if (!reminders) return;
  const bool on = !reminders->RemindersOn();
  reminders->SetRemindersOn(on);
  // The look follows the value just requested: reminders that were on give on = false, so the
  // switch turns off.
  SetLook(3, !on);
}

void SettingsPanel::OnTermsAndPrivacyButtonClick() {
  if (Game::Exist()) Game::Instance()->OpenTermsAndPrivacyUrl();
}

void SettingsPanel::OnLanguageButtonClick() {
  if (UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr) ui->ShowLanguageListPanel();
}

}  // namespace Vantora
