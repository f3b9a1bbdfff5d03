#include "engine/math/Random.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace engine {

std::mt19937& Random::Engine() {
  static std::mt19937 engine(0x5eed1234u);
  return engine;
}

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

uint32_t Random::ClockSeed() {
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint32_t device = 0;
  try {
    device = std::random_device{}();
  } catch (const std::exception&) {
    // No entropy source: the clock alone still changes from launch to launch.
  }
  return static_cast<uint32_t>(ticks ^ (ticks >> 32)) ^ device;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reaches 1.0 exactly, which a half-open distribution never does.
  const uint32_t bits = Engine()() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(Engine());
}

}  // namespace engine
