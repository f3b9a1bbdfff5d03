#pragma once
// A mono clip as float samples in [-1, 1] at a given rate.
#include <vector>

namespace synth {

struct Clip {
  int sampleRate = 44100;
  std::vector<float> samples;

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace synth
