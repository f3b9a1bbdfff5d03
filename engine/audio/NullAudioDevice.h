#pragma once
// The device of headless runs, and the fallback when no sound card opens: nothing is heard, but the mix can be
// rendered on demand (tests look at its samples).
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

  bool IsSilent() const override { return true; }
  std::string Describe() const override { return "null"; }

  // The next `frames` stereo frames of the mix, interleaved.
  std::vector<float> Render(int frames);

 private:
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace engine
