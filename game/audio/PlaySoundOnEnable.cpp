#include "game/audio/PlaySoundOnEnable.h"

#include "game/audio/SoundManager.h"

namespace Vantora {

void PlaySoundOnEnable::OnEnable() {
  if (PlayOnEnable) Play();
}

void PlaySoundOnEnable::OnStart() {
  if (!PlayOnEnable) Play();
}

void PlaySoundOnEnable::Play() const {
  // A scene without a sound manager stays silent rather than growing a bare one.
  if (SoundManager::Exist()) SoundManager::Instance()->PlaySound(Type, -1, 0);
}

}  // namespace Vantora
