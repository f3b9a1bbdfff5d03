/*
 * Opens the default sound card and lets SDL's audio thread pull the mix through Callback. Open
 * builds the object first, because SDL needs its address as user data, and starts playback once
 * the fields are filled in. The destructor closes the device before the mixer is released.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioFormat.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::shared_ptr<Mixer> mixer, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = AudioFormat::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioFormat::kOutputChannels;
  want.samples = 512;  // about 12 ms: short enough for clicks to feel attached to the tap
  want.callback = &SdlAudioDevice::Callback;
  // The object does not exist yet; the device starts paused and gets its user data below.
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(mixer), 0, ""));
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert for the hardware, so Callback can rely on stereo floats
  // at the mix rate.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    std::string why = std::string("no audio device: ") + SDL_GetError();
    // device_ is still 0, so the destructor will not undo the subsystem start; it is done here,
    // after the error text is copied.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  device->device_ = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  device->description_ = std::string(driver ? driver : "sdl") + " " + std::to_string(have.freq) + " Hz";
  // Unpaused last: once this runs, the audio thread may call back into the object at once.
  SDL_PauseAudioDevice(id, 0);
  return device;
}

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<Mixer> mixer, uint32_t device, std::string description)
    : mixer_(std::move(mixer)), device_(device), description_(std::move(description)) {}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ == 0) return;
  // Closing waits for a running callback to finish, so mixer_ is still alive for its last use.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // A stereo frame takes 8 bytes, so a 4096-byte buffer holds 512 frames.
  const int frames = length / static_cast<int>(sizeof(float) * AudioFormat::kOutputChannels);
  device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
