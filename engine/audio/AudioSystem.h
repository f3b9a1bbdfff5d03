#pragma once
// The world's sound output: one mixer and the device it plays on. With a silent device the mix is moved on by
// each frame's step, so one-shots end and delays run out on game time in headless runs and tests.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class NullAudioDevice;

class AudioSystem final : public WorldSystem {
 public:
  // Auto: the sound card, unless SDL_AUDIODRIVER asks for the dummy driver (tests, CI) or no device opens; the
  // fallback is logged once per process and the game keeps going without sound.
  enum class DeviceChoice { Auto, Null };

  explicit AudioSystem(DeviceChoice choice = DeviceChoice::Auto);
  ~AudioSystem() override;

  // The world's system, added with DeviceChoice::Auto when the app installed none.
  static AudioSystem& Of(World& world);

  Mixer& GetMixer() { return *mixer_; }
  const AudioDevice& Device() const { return *device_; }
  bool IsSilent() const { return device_->IsSilent(); }
  // The silent device, for rendering the mix by hand; null on a real device.
  NullAudioDevice* Null();

  void Update(World& world) override;

 private:
  std::shared_ptr<Mixer> mixer_;  // shared with the device's thread, which must stop first
  std::unique_ptr<AudioDevice> device_;
  double pendingFrames_ = 0;  // fractions of a frame left over from earlier steps
};

}  // namespace engine
