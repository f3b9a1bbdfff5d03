/*
 * Subscribes to a button's clicks between creation and destruction; a missing button leaves
 * nothing to subscribe to, and a missing manager means silence.
 */
#include "game/audio/ButtonClickSound.h"

#include "game/audio/SoundManager.h"

namespace Vantora {

void ButtonClickSound::OnCreate() {
  Button = GetComponent<engine::Button>();
  if (Button) Button->onClick.Add(this, &ButtonClickSound::OnClick);
}

void ButtonClickSound::OnDestroy() {
  if (Button) Button->onClick.Remove(this, &ButtonClickSound::OnClick);
}

void ButtonClickSound::OnClick() {
  if (SoundManager::Exist()) SoundManager::Instance()->PlaySound(SoundType::BTN_CLICK, -1, 0);
}

}  // namespace Vantora
