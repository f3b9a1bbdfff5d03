/*
 * Mixes an echo into a signal from a ring buffer. What goes back into the buffer is smoothed by
 * `damping_` and scaled by `feedback_`, whose cap of 0.95 makes the repeats die out.
 */
#include "tools/synth/core/FeedbackDelay.h"

#include <algorithm>

namespace synth {

FeedbackDelay::FeedbackDelay(int delaySamples, float feedback, float wet, float damping)
    : line_(static_cast<size_t>(std::max(delaySamples, 1)), 0.0f),
      feedback_(std::clamp(feedback, 0.0f, 0.95f)),
      wet_(wet),
      damping_(std::clamp(damping, 0.0f, 0.99f)) {}

float FeedbackDelay::Process(float x) {
  // Read before the slot is overwritten, so the echo lags by the full buffer length.
  const float delayed = line_[pos_];
  lowState_ = delayed * (1.0f - damping_) + lowState_ * damping_;
  line_[pos_] = x + lowState_ * feedback_;
  pos_ = (pos_ + 1) % line_.size();
  return x + delayed * wet_;
}

}  // namespace synth
