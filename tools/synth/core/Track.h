#pragma once
// A mix bus that notes are added into by time. A looping track wraps what runs past its end back to the start,
// so a note held across the loop point carries on where the loop begins again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/synth/core/Clip.h"

namespace synth {

class Track {
 public:
  Track(int sampleRate, double seconds, bool looping = false);

  int SampleRate() const { return sampleRate_; }
  size_t Size() const { return samples_.size(); }
  bool Looping() const { return looping_; }
  int64_t IndexAt(double seconds) const;

  // Adds `value` at `index`; outside the track it wraps (looping) or is dropped.
  void Add(int64_t index, float value);

  std::vector<float>& Samples() { return samples_; }
  const std::vector<float>& Samples() const { return samples_; }
  Clip ToClip() const { return Clip{sampleRate_, samples_}; }

 private:
  int sampleRate_;
  bool looping_;
  std::vector<float> samples_;
};

}  // namespace synth
