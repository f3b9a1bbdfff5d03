/*
 * Computes second-order filter coefficients and runs samples through them. AngleOf turns a
 * frequency and q into the two terms the shapes share, Set stores the scaled coefficients, and
 * Process applies them to the last two inputs and outputs. Retuning replaces coefficients only, so
 * the history carries on across it.
 */
#include "tools/synth/core/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

struct Angle {
  double cosw, alpha;
};

Angle AngleOf(double sampleRate, double frequency, double q) {
  // Keep the corner strictly inside (0, Nyquist) so the coefficients stay finite.
  const double f = std::clamp(frequency, 1.0, sampleRate * 0.49);
  const double w = 2.0 * std::numbers::pi * f / sampleRate;
  // The floor on q prevents a division by zero. Alpha is positive for the clamped frequency, so
  // the 1 + alpha that Set divides by is never zero.
  return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

Biquad Biquad::LowPass(double sampleRate, double cutoff, double q) {
  Biquad f;
  f.SetLowPass(sampleRate, cutoff, q);
  return f;
}

Biquad Biquad::HighPass(double sampleRate, double cutoff, double q) {
  Biquad f;
  const Angle a = AngleOf(sampleRate, cutoff, q);
  f.Set((1.0 + a.cosw) / 2.0, -(1.0 + a.cosw), (1.0 + a.cosw) / 2.0, 1.0 + a.alpha, -2.0 * a.cosw, 1.0 - a.alpha);
  return f;
}

Biquad Biquad::BandPass(double sampleRate, double centre, double q) {
  Biquad f;
  f.SetBandPass(sampleRate, centre, q);
  return f;
}

void Biquad::SetLowPass(double sampleRate, double cutoff, double q) {
  const Angle a = AngleOf(sampleRate, cutoff, q);
  // At zero frequency the b terms and the a terms both add up to 2 - 2 * cosw, so a constant input
  // passes at unity gain.
  Set((1.0 - a.cosw) / 2.0, 1.0 - a.cosw, (1.0 - a.cosw) / 2.0, 1.0 + a.alpha, -2.0 * a.cosw, 1.0 - a.alpha);
}

void Biquad::SetBandPass(double sampleRate, double centre, double q) {
  const Angle a = AngleOf(sampleRate, centre, q);
  Set(a.alpha, 0.0, -a.alpha, 1.0 + a.alpha, -2.0 * a.cosw, 1.0 - a.alpha);
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

float Biquad::Process(float in) {
  const double x = in;
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values move first; setting x1_ before x2_ would lose the previous input.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

}  // namespace synth
