#include "game/audio/ButtonClickSound.h"

#include "game/audio/SoundManager.h"

namespace Vantora {

void ButtonClickSound::OnClick() {
  if (SoundManager::Exist()) SoundManager::Instance()->PlaySound(SoundType::BTN_CLICK, -1, 0);
}

}  // namespace Vantora
