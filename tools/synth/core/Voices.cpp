/*
 * Renders notes sample by sample and adds them to a track, so overlapping notes sum. Bells and
 * plucks share one additive routine and differ only in their partials and attack time; the glide,
 * pad and noise voices generate a source per sample and shape it with an envelope. Each voice
 * turns its start into a sample index and lets the track limit the length before rendering. Time
 * inside a voice counts from the note's own start.
 */
#include "tools/synth/core/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/synth/core/Biquad.h"
#include "tools/synth/core/Oscillator.h"

namespace synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Coefficients are recomputed this often while a filter sweeps; finer gives nothing audible.
constexpr int kSweepStep = 32;

// `ratio` multiplies the note's frequency and `decayScale` its decay time, so a scale below 1
// makes a partial die sooner than the fundamental.
struct Partial {
  double ratio;
  float amp;
  double decayScale;
};

void AddPartials(Track& track, double start, double hz, float amp, double decay, double attack,
                 std::initializer_list<Partial> partials) {
  const double rate = track.SampleRate();
  const double nyquist = rate * 0.45;
  const int64_t first = track.IndexAt(start);
  // Partials fall below -80 dB at about 9 time constants.
  const int64_t length = track.Audible(first, static_cast<int64_t>(decay * 9.0 * rate));
  // Each partial is a decaying phasor turned by a fixed step per sample: one complex multiply instead of an
  // exp and a sin per sample, with drift far below 16-bit resolution over a few seconds.
  struct Phasor {
    double re, im, stepRe, stepIm;
    float amp;
  };
  std::vector<Phasor> phasors;
  for (const Partial& p : partials) {
    const double f = hz * p.ratio;
    // Partials too near half the sample rate are dropped, as they could alias. At 22050 Hz the
    // limit is 9922.5 Hz, so a 2000 Hz bell loses its 5.43 partial (10860 Hz) but keeps 4.17 (8340
    // Hz).
    if (f >= nyquist) continue;
    const double damp = std::exp(-1.0 / (decay * p.decayScale * rate));
    const double w = kTwoPi * f / rate;
    // Starting at 1 + 0i makes the imaginary part, the one that is heard, a sine rising from zero.
    phasors.push_back({1.0, 0.0, damp * std::cos(w), damp * std::sin(w), p.amp});
  }
  for (int64_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double onset = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    double v = 0.0;
    for (Phasor& p : phasors) {
      v += p.amp * p.im;
      // Both new parts need the old `re`, so it is replaced only after `im` is updated.
      const double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
    }
    track.Add(first + i, static_cast<float>(v * onset * amp));
  }
}

}  // namespace

void AddBell(Track& track, double start, double hz, float amp, double decay) {
  AddPartials(track, start, hz, amp, decay, 0.002,
              {{1.0, 1.0f, 1.0}, {2.0, 0.45f, 0.55}, {3.01, 0.22f, 0.35}, {4.17, 0.12f, 0.22}, {5.43, 0.06f, 0.15}});
}

void AddPluck(Track& track, double start, double hz, float amp, double decay) {
  AddPartials(track, start, hz, amp, decay, 0.006,
              {{1.0, 1.0f, 1.0}, {2.0, 0.28f, 0.4}, {3.0, 0.1f, 0.25}, {4.0, 0.04f, 0.15}});
}

void AddGlide(Track& track, double start, double fromHz, double toHz, double glide, float amp, const Envelope& env,
              double gate) {
  const double rate = track.SampleRate();
  const int64_t first = track.IndexAt(start);
  const int64_t length = track.Audible(first, static_cast<int64_t>(env.Length(gate) * rate));
  const double ratio = toHz / fromHz;
  double phase = 0.0;
  for (int64_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = glide > 0.0 ? std::min(1.0, t / glide) : 1.0;
    // Equal times cover equal musical intervals: from 200 to 800 Hz, the halfway point is 400 Hz.
    // `fromHz` must not be zero, since the ratio divides by it.
    const double f = fromHz * std::pow(ratio, x);
    track.Add(first + i, static_cast<float>(std::sin(kTwoPi * phase)) * env.At(t, gate) * amp);
    // Phase is accumulated because computing it as frequency times time would make it jump while
    // the pitch moves.
    phase += f / rate;
    phase -= std::floor(phase);
  }
}

void AddPad(Track& track, double start, double gate, double hz, float amp, const Envelope& env,
            const std::function<double(double)>& cutoffAt) {
  const double rate = track.SampleRate();
  const int64_t first = track.IndexAt(start);
  const int64_t length = track.Audible(first, static_cast<int64_t>(env.Length(gate) * rate));
  // A quarter-cycle offset keeps the two saws from starting in phase, which would sound like one loud saw.
  Oscillator sawA(Waveform::Saw, rate, hz * std::pow(2.0, 6.0 / 1200.0), 0.0);
  // The saws sit 6 cents either side of the note; at 220 Hz they beat about 1.5 times a second.
  Oscillator sawB(Waveform::Saw, rate, hz * std::pow(2.0, -6.0 / 1200.0), 0.25);
  Oscillator sub(Waveform::Sine, rate, hz * 0.5);
  Biquad lowPass;
  for (int64_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Step 0 sets the coefficients before the first sample is filtered. On a looping track the
    // time passed here can run beyond the loop's end, so a seamless sweep needs a `cutoffAt` that
    // repeats with the loop.
    if (i % kSweepStep == 0) lowPass.SetLowPass(rate, cutoffAt(start + t), 0.8);
    const float raw = 0.5f * (sawA.Next() + sawB.Next()) + 0.6f * sub.Next();
    track.Add(first + i, lowPass.Process(raw) * env.At(t, gate) * amp);
  }
}

void AddNoise(Track& track, double start, double gate, double fromHz, double toHz, double q, float amp,
              const Envelope& env, Rng& rng) {
  const double rate = track.SampleRate();
  const int64_t first = track.IndexAt(start);
  const int64_t length = track.Audible(first, static_cast<int64_t>(env.Length(gate) * rate));
  // The sweep spans the whole envelope, release included, and the lower bound keeps the divisor
  // above zero.
  const double span = std::max(env.Length(gate), 1e-6);
  Biquad bandPass;
  for (int64_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    if (i % kSweepStep == 0) bandPass.SetBandPass(rate, fromHz + (toHz - fromHz) * (t / span), q);
    // One random draw per rendered sample: changing a note's length shifts the noise of later
    // notes sharing `rng`.
    track.Add(first + i, bandPass.Process(rng.Bipolar()) * env.At(t, gate) * amp);
  }
}

}  // namespace synth
