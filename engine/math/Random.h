#pragma once
// The shared uniform random generator. One per process, as game code draws from it everywhere;
// tests seed it for repeatable runs.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint32_t seed);
  // A seed that differs from launch to launch (clock and a random device), for runs that need not repeat.
  static uint32_t ClockSeed();
  // Uniform in [min, max], both ends included. Swapped bounds are accepted.
  static float Range(float min, float max);
  // Uniform in [min, max): the upper end is excluded. Returns min when max <= min.
  static int Range(int min, int max);
  // Uniform in [0, 1].
  static float Value();

 private:
  static std::mt19937& Engine();
};

}  // namespace engine
