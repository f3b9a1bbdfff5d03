#pragma once
// A sound as stored: the file's bytes (a WAV file); the audio module decodes it when it plays.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClipAsset : public Asset {
 public:
  std::vector<uint8_t> bytes;
};

}  // namespace engine
