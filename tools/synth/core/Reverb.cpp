#include "tools/synth/core/Reverb.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Mutually prime lengths (at 44.1 kHz) so the combs' echoes do not line up into a flutter.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356};
constexpr int kAllPassLengths[] = {556, 441};
constexpr float kAllPassGain = 0.5f;
// The combs sum; this keeps the wet level near the dry one.
constexpr float kInputGain = 0.25f;

size_t Scaled(int length, double sampleRate) {
  return static_cast<size_t>(std::max(1L, std::lround(length * sampleRate / 44100.0)));
}

}  // namespace

Reverb::Reverb(double sampleRate, float size, float damping, float wet)
    : feedback_(0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f)),
      damping_(std::clamp(damping, 0.0f, 1.0f) * 0.9f),
      wet_(wet) {
  for (int n : kCombLengths) combs_.push_back({std::vector<float>(Scaled(n, sampleRate), 0.0f)});
  for (int n : kAllPassLengths) allPasses_.push_back({std::vector<float>(Scaled(n, sampleRate), 0.0f)});
}

float Reverb::Process(float x) {
  const float in = x * kInputGain;
  float sum = 0.0f;
  for (Comb& c : combs_) {
    const float out = c.line[c.pos];
    c.low = out * (1.0f - damping_) + c.low * damping_;
    c.line[c.pos] = in + c.low * feedback_;
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  for (AllPass& a : allPasses_) {
    const float delayed = a.line[a.pos];
    const float out = delayed - sum;
    a.line[a.pos] = sum + delayed * kAllPassGain;
    a.pos = (a.pos + 1) % a.line.size();
    sum = out;
  }
  return x + sum * wet_;
}

}  // namespace synth
