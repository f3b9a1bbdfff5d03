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

  // How many of `length` samples from `first` land in the track: all of them when it loops (up to one loop),
  // else only those before its end, so notes rendered past the end cost nothing.
  int64_t Audible(int64_t first, int64_t length) const;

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
