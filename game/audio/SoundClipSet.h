#pragma once
// The game's clips as loaded: each family's clips in index order, and the music track.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/audio/SoundType.h"

namespace Vantora {

struct SoundClipSet {
  std::map<SoundType, std::vector<std::shared_ptr<engine::AudioClip>>> families;
  std::shared_ptr<engine::AudioClip> music;
};

}  // namespace Vantora
