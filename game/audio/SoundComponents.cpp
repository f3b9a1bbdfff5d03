/*
 * Adds the engine's audio components and then the game's three sound components to the shared
 * registry, where RegisterIfAbsent keeps an earlier registration of the same type.
 */
#include "game/audio/SoundComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentType.h"
#include "game/audio/ButtonClickSound.h"
#include "game/audio/PlaySoundOnEnable.h"
#include "game/audio/SoundManager.h"

namespace Vantora {

void RegisterSoundComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  engine::RegisterAudioComponents();
  registry.RegisterIfAbsent<SoundManager>();
  registry.RegisterIfAbsent<PlaySoundOnEnable>();
  registry.RegisterIfAbsent<ButtonClickSound>();
}

}  // namespace Vantora
