#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAudioComponents() {
  auto& registry = ComponentRegistry::Get();
  if (!registry.Find(AudioSource::kTypeName)) registry.Register<AudioSource>();
}

}  // namespace engine
