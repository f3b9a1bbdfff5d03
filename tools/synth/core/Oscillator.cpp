#include "tools/synth/core/Oscillator.h"

#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Correction around a discontinuity at phase 0, t in cycles, dt = increment per sample.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform wave, double sampleRate, double frequency, double phase)
    : wave_(wave), sampleRate_(sampleRate), phase_(phase - std::floor(phase)) {
  SetFrequency(frequency);
}

void Oscillator::SetFrequency(double hz) {
  frequency_ = hz;
  increment_ = sampleRate_ > 0.0 ? hz / sampleRate_ : 0.0;
}

float Oscillator::Next() {
  const double t = phase_;
  double value = 0.0;
  switch (wave_) {
    case Waveform::Sine:
      value = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Waveform::Saw:
      value = 2.0 * t - 1.0 - PolyBlep(t, increment_);
      break;
    case Waveform::Square: {
      value = t < 0.5 ? 1.0 : -1.0;
      value += PolyBlep(t, increment_);
      double shifted = t + 0.5;
      shifted -= std::floor(shifted);
      value -= PolyBlep(shifted, increment_);
      break;
    }
    case Waveform::Triangle:
      // Triangle has no jumps, only corners; its harmonics fall off as 1/n^2, so the plain shape is clean enough.
      value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
  }
  phase_ += increment_;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value);
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace synth
