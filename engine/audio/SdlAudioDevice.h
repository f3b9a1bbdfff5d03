#pragma once
// The sound card through SDL: stereo floats at the mix rate, pulled from the mixer on SDL's audio thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Null, with `error` filled, when SDL has no audio or no device opens.
  static std::unique_ptr<SdlAudioDevice> Open(std::shared_ptr<Mixer> mixer, std::string* error = nullptr);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool IsSilent() const override { return false; }
  std::string Describe() const override { return description_; }

 private:
  SdlAudioDevice(std::shared_ptr<Mixer> mixer, uint32_t device, std::string description);
  static void Callback(void* self, uint8_t* stream, int length);

  std::shared_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
  std::string description_;
};

}  // namespace engine
