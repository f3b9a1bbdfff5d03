#pragma once
// Small mono room: parallel damped comb filters into series all-pass filters. Enough to give the clips some air
// without a long wash; the tail stays well under a second at the default size.
#include <cstddef>
#include <vector>

namespace synth {

class Reverb {
 public:
  // `size` in [0, 1] sets the comb feedback (tail length); `damping` in [0, 1] darkens the tail.
  Reverb(double sampleRate, float size, float damping, float wet);

  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float low = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };

  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_, damping_, wet_;
};

}  // namespace synth
