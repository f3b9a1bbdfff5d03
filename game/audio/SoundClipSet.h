#pragma once
// The game's clips as loaded: each family's clips in index order, and the music track.
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/audio/SoundType.h"

namespace Vantora {

struct SoundClipSet {
  std::map<SoundType, std::vector<std::shared_ptr<engine::AudioClip>>> families;
  std::shared_ptr<engine::AudioClip> music;
  // The music's file while it is still on its way (a browser's first visit fetches it after the first screen):
  // the sound manager loads and starts it when it lands. Empty otherwise.
  std::filesystem::path musicArriving;
};

}  // namespace Vantora
