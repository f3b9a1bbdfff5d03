#pragma once
// The one format everything is mixed in: decoded clips are converted to this rate as 32-bit floats, and the
// device is asked for it (SDL converts if the hardware wants something else).
namespace engine {

struct AudioFormat {
  static constexpr int kSampleRate = 44100;
  static constexpr int kOutputChannels = 2;  // interleaved stereo out; clips stay mono or stereo
};

}  // namespace engine
