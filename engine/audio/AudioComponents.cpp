/*
 * Registers AudioSource with the shared component registry, leaving an entry that is already there
 * alone.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAudioComponents() {
  auto& registry = ComponentRegistry::Get();
  registry.RegisterIfAbsent<AudioSource>();
}

}  // namespace engine
