#include "engine/math/Random.h"

#include <algorithm>

namespace engine {

std::mt19937& Random::Engine() {
  static std::mt19937 engine(0x5eed1234u);
  return engine;
}

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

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
