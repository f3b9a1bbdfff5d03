#include "game/audio/SoundComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentType.h"
#include "game/audio/ButtonClickSound.h"
#include "game/audio/PlaySoundOnEnable.h"
#include "game/audio/SoundManager.h"

namespace Vantora {

namespace {
template <class T>
void RegisterOnce() {
  auto& registry = engine::ComponentRegistry::Get();
  if (!registry.Find(T::kTypeName)) registry.Register<T>();
}
}  // namespace

void RegisterSoundComponents() {
  engine::RegisterAudioComponents();
  RegisterOnce<SoundManager>();
  RegisterOnce<PlaySoundOnEnable>();
  RegisterOnce<ButtonClickSound>();
}

}  // namespace Vantora
