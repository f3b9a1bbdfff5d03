/*
 * Renders the mix on request; each call also moves the voices on.
 */
#include "engine/audio/NullAudioDevice.h"

namespace engine {

std::vector<float> NullAudioDevice::Render(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames > 0 ? frames : 0));
  mixer_->Render(out.data(), frames);
  return out;
}

}  // namespace engine
