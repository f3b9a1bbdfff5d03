/*
 * Measures and rescales whole sample buffers in place, with decibels converted as amplitude
 * ratios, so 20 dB is a factor of ten.
 */
#include "tools/synth/core/Signal.h"

#include <algorithm>
#include <cmath>

namespace synth {

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const std::vector<float>& samples) {
  if (samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Zero has no logarithm, so silence and negative gains report a fixed -200 instead of an infinity
// or NaN.
double GainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

void NormalizePeak(std::vector<float>& samples, double peakDb) {
  const float peak = Peak(samples);
  // An empty or all-zero buffer has a peak of 0, which the next step would divide by.
  if (peak <= 0.0f) return;
  const float gain = static_cast<float>(DbToGain(peakDb) / peak);
  for (float& s : samples) s *= gain;
}

void FadeEdges(std::vector<float>& samples, size_t in, size_t out) {
  const size_t n = samples.size();
  in = std::min(in, n);
  out = std::min(out, n);
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  // Counts back from the end: with out = 4 the last four gains are 0.75, 0.5, 0.25 and 0.
  for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace synth
