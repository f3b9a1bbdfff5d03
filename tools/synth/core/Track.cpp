/*
 * Maps times to sample positions and sums values into the buffer, with the looping flag deciding
 * what happens outside it.
 */
#include "tools/synth/core/Track.h"

#include <algorithm>
#include <cmath>

namespace synth {

Track::Track(int sampleRate, double seconds, bool looping)
    : sampleRate_(sampleRate),
      looping_(looping),
      samples_(static_cast<size_t>(std::max(0L, std::lround(seconds * sampleRate))), 0.0f) {}

int64_t Track::IndexAt(double seconds) const { return std::llround(seconds * sampleRate_); }

int64_t Track::Audible(int64_t first, int64_t length) const {
  const auto n = static_cast<int64_t>(samples_.size());
  // With n = 100, first = 90 and length = 20, a plain track gives 10; a start past the end goes
  // negative and becomes 0.
  return std::max<int64_t>(0, std::min(length, looping_ ? n : n - first));
}

void Track::Add(int64_t index, float value) {
  const auto n = static_cast<int64_t>(samples_.size());
  if (n == 0) return;
  if (index < 0 || index >= n) {
    if (!looping_) return;
    // The remainder keeps the sign of the index: for n = 100, -1 stays -1 and needs n added to
    // reach 99.
    index %= n;
    if (index < 0) index += n;
  }
  samples_[static_cast<size_t>(index)] += value;
}

}  // namespace synth
