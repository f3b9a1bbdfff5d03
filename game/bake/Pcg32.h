#pragma once
// A small seeded generator of our own so that a bake is byte-identical on every machine and library
// (the standard distributions are not portable, and the bake output is committed content).
#include <cstdint>

namespace baker {

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed, uint64_t stream = 0x5851f42d4c957f2dull) : inc_((stream << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [0, 1], both ends reachable, like the game's shared generator.
  float UnitClosed() { return static_cast<float>(Next() >> 8) / 16777215.0f; }
  // Uniform in [lo, hi], both ends included.
  float Range(float lo, float hi) { return lo + (hi - lo) * UnitClosed(); }
  // Uniform integer in [0, n); 0 when n == 0.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>((static_cast<uint64_t>(Next()) * n) >> 32); }

 private:
  uint64_t state_ = 0;
  uint64_t inc_;
};

}  // namespace baker
