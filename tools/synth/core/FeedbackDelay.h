#pragma once
// Echo with feedback and a darkening filter in the loop, so each repeat is softer and duller than the last.
#include <cstddef>
#include <vector>

namespace synth {

class FeedbackDelay {
 public:
  FeedbackDelay(int delaySamples, float feedback, float wet, float damping = 0.3f);

  float Process(float x);

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float feedback_, wet_, damping_;
  float lowState_ = 0.0f;
};

}  // namespace synth
