/*
 * Picks the output device for one mixer, then keeps that mixer moving. The constructor tries the
 * sound card and falls back to a silent device; from then on Update advances the mix only if the
 * device does not pull it. Of adds the system to a world on first use.
 */
#include "engine/audio/AudioSystem.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

bool DummyDriverRequested() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && std::string(driver) == "dummy";
}

void WarnOnce(const std::string& why) {
  static std::atomic<bool> warned{false};
  if (!warned.exchange(true)) Log::Warning("AudioSystem: " + why + "; playing silently");
}

}  // namespace

AudioSystem::AudioSystem(DeviceChoice choice) : mixer_(std::make_shared<Mixer>()) {
  if (choice == DeviceChoice::Auto) {
    if (DummyDriverRequested()) {
      WarnOnce("the dummy audio driver was asked for");
    } else {
      std::string error;
      device_ = SdlAudioDevice::Open(mixer_, &error);
      if (!device_) WarnOnce(error);
    }
  }
  // From here on device_ is set; IsSilent and Update use it without a check.
  if (!device_) device_ = std::make_unique<NullAudioDevice>(mixer_);
}

AudioSystem::~AudioSystem() {
  // The device's thread reads the mixer: close it before anything else goes.
  device_.reset();
}

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* existing = world.GetSystem<AudioSystem>()) return *existing;
  return world.AddSystem<AudioSystem>();
}

NullAudioDevice* AudioSystem::Null() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

void AudioSystem::Update(World& world) {
  // A real device pulls the mix itself, so advancing it here too would move the voices twice.
  if (!device_->IsSilent()) return;
  pendingFrames_ += static_cast<double>(world.GetTime().deltaTime) * AudioFormat::kSampleRate;
  // The mixer takes whole frames: a 0.016 s step is 705.6 frames, so 705 are advanced and 0.6 is
  // carried into the next step.
  const double whole = std::floor(pendingFrames_);
  pendingFrames_ -= whole;
  mixer_->Advance(static_cast<int64_t>(whole));
}

}  // namespace engine
