// Sound clip bytes from outside.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

// Decodes the input as a WAV clip and, if that succeeds, asks for its peak; log sinks are cleared
// once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    return true;
  }();
  (void)ready;
  if (auto clip = engine::AudioClip::FromWav("fuzz", std::span<const uint8_t>(data, size))) (void)clip->Peak();
  return 0;
}
