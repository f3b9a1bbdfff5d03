#pragma once
// Noise source for the recipes. A hand-rolled xorshift rather than <random>'s distributions, whose output
// differs between standard libraries: the clips must come out byte-identical everywhere.
#include <cstdint>

namespace synth {

class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // In [0, 1).
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  // In [-1, 1).
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }

 private:
  uint32_t state_;
};

}  // namespace synth
