/*
 * Feeds the synth's signal blocks with sines, impulses and tiny hand-made clips, then compares
 * what comes out with values that can be worked out on paper. Oscillators, filters, the delay and
 * the reverb carry state from one sample to the next, so a test builds a fresh one and calls it
 * once per sample, in time order. The envelope is asked for a level at a given time instead, and
 * the clip helpers change a vector in place. Very small sizes, such as a ten-sample track, let
 * whole results be written out as literals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/synth/core/Biquad.h"
#include "tools/synth/core/Envelope.h"
#include "tools/synth/core/FeedbackDelay.h"
#include "tools/synth/core/Oscillator.h"
#include "tools/synth/core/Reverb.h"
#include "tools/synth/core/Signal.h"
#include "tools/synth/core/Track.h"

namespace synth {
namespace {

// Loops of kRate steps cover exactly one second, so a count of cycles in such a loop is a
// frequency in hertz.
constexpr int kRate = 44100;

TEST(OscillatorTest, EveryWaveformRunsAtItsFrequencyWithinFullScale) {
  for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
    // Counting upward zero crossings over one second gives the frequency whatever the wave's
    // shape. The tolerance of 1 covers a crossing that falls just outside the counted samples, and
    // the peak may pass 1.0 a little but must stay below 1.1.
    Oscillator osc(wave, kRate, 440.0, 0.1);
    int rising = 0;
    float previous = osc.Next(), peak = 0.0f;
    for (int i = 1; i < kRate; ++i) {
      const float v = osc.Next();
      if (previous < 0.0f && v >= 0.0f) ++rising;
      peak = std::max(peak, std::fabs(v));
      previous = v;
    }
    EXPECT_NEAR(rising, 440, 1) << "waveform " << static_cast<int>(wave);
    EXPECT_GT(peak, 0.9f);
    EXPECT_LT(peak, 1.1f);
  }
}

TEST(OscillatorTest, MidiNotesMapToConcertPitch) {
  // Twelve notes double the frequency, so 81 is an octave above 69. Note 60 is nine notes below
  // it: 440 * 2^(-9/12) is about 261.626.
  EXPECT_DOUBLE_EQ(MidiToHz(69), 440.0);
  EXPECT_DOUBLE_EQ(MidiToHz(81), 880.0);
  EXPECT_NEAR(MidiToHz(60), 261.626, 1e-3);
}

// Steady-state gain of `filter` for a sine at `hz`.
double GainAt(Biquad filter, double hz) {
  // The filter arrives by value, so the samples run through here leave the caller's copy and its
  // state untouched.
  double peak = 0.0;
  for (int i = 0; i < kRate / 2; ++i) {
    const float y = filter.Process(static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
    // The first quarter second is skipped because the filter's start-up response could exceed the
    // settled level. The input has amplitude 1, so the output peak is the gain itself. Even at 100
    // Hz the measured part holds about 25 full cycles.
    if (i > kRate / 4) peak = std::max(peak, std::fabs(static_cast<double>(y)));
  }
  return peak;
}

TEST(BiquadTest, ShapesPassAndStopTheRightBands) {
  struct Case {
    const char* name;
    Biquad filter;
    double hz;
    double low, high;  // expected gain range
  };
  // Passed bands must stay within 3% of unity. At the corner a gain near 0.707, which is -3 dB, is
  // expected, hence the range 0.68 to 0.73.
  const Case cases[] = {
      {"low-pass below", Biquad::LowPass(kRate, 1000), 100, 0.97, 1.03},
      {"low-pass above", Biquad::LowPass(kRate, 1000), 8000, 0.0, 0.03},
      {"low-pass at corner", Biquad::LowPass(kRate, 1000), 1000, 0.68, 0.73},
      {"high-pass below", Biquad::HighPass(kRate, 1000), 100, 0.0, 0.03},
      {"high-pass above", Biquad::HighPass(kRate, 1000), 8000, 0.97, 1.03},
      {"band-pass centre", Biquad::BandPass(kRate, 1000, 2.0), 1000, 0.97, 1.03},
      {"band-pass far below", Biquad::BandPass(kRate, 1000, 2.0), 100, 0.0, 0.1},
      {"band-pass far above", Biquad::BandPass(kRate, 1000, 2.0), 10000, 0.0, 0.1},
  };
  for (const Case& c : cases) {
    const double g = GainAt(c.filter, c.hz);
    EXPECT_GE(g, c.low) << c.name;
    EXPECT_LE(g, c.high) << c.name;
  }
}

TEST(BiquadTest, CornerAtOrBeyondNyquistStaysStable) {
  // The corners are Nyquist itself, four times Nyquist, zero and a negative value. None may yield
  // coefficients that make the output grow.
  for (double corner : {kRate * 0.5, kRate * 2.0, 0.0, -50.0}) {
    Biquad f = Biquad::LowPass(kRate, corner);
    float y = 0.0f;
    // Alternating +1 and -1 is the fastest signal the rate can hold. An unstable filter would
    // build up over 2000 samples, so checking the last output is enough.
    for (int i = 0; i < 2000; ++i) y = f.Process(i % 2 == 0 ? 1.0f : -1.0f);
    EXPECT_TRUE(std::isfinite(y)) << corner;
    EXPECT_LT(std::fabs(y), 2.0f) << corner;
  }
}

TEST(EnvelopeTest, FollowsAttackDecaySustainRelease) {
  // The values are attack, decay and release times around a sustain level: 0.1 up, 0.2 down to
  // 0.5, and 0.4 to fade out after the gate.
  const Envelope e{0.1, 0.2, 0.5, 0.4};
  struct Case {
    double t, gate;
    float level;
  };
  // Attack and decay are straight lines: t=0.2 is halfway through the decay, so 1 - 0.5 * 0.5 =
  // 0.75. The release is squared: t=1.2 is halfway through it, so 0.5 * 0.5^2 = 0.125.
  const Case cases[] = {
      {-0.1, 1.0, 0.0f},
      {0.0, 1.0, 0.0f},
      {0.05, 1.0, 0.5f},
      {0.1, 1.0, 1.0f},
      {0.2, 1.0, 0.75f},
      {0.3, 1.0, 0.5f},
      {0.9, 1.0, 0.5f},
      {1.0, 1.0, 0.5f},
      {1.2, 1.0, 0.125f},
      {1.4, 1.0, 0.0f},
      {5.0, 1.0, 0.0f},
      // The gate closing during the attack releases from the level reached, not from the sustain.
      {0.05, 0.05, 0.5f},
      {0.25, 0.05, 0.125f},
      {0.5, 0.05, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(e.At(c.t, c.gate), c.level, 1e-5) << "t=" << c.t << " gate=" << c.gate;
  // The length is the gate time plus the release, 1.0 + 0.4.
  EXPECT_DOUBLE_EQ(e.Length(1.0), 1.4);
}

TEST(EnvelopeTest, ZeroAttackStartsAtFullAndZeroReleaseStopsAtTheGate) {
  const Envelope e{0.0, 0.0, 1.0, 0.0};
  // Zero-length stages must not divide by zero. The gate time itself already counts as released,
  // so the level is full at 0.999 and zero at exactly 1.0.
  EXPECT_FLOAT_EQ(e.At(0.0, 1.0), 1.0f);
  EXPECT_FLOAT_EQ(e.At(0.999, 1.0), 1.0f);
  EXPECT_FLOAT_EQ(e.At(1.0, 1.0), 0.0f);
}

TEST(TrackTest, LoopingTrackWrapsAndPlainTrackDrops) {
  Track plain(10, 1.0);
  Track loop(10, 1.0, true);
  for (Track* t : {&plain, &loop}) {
    // Both tracks hold ten samples. In the loop -1 lands on 9, 10 on 0 and 23 on 3, while the
    // plain track keeps just the write at 5. The distinct powers of two show which write reached
    // which slot.
    t->Add(-1, 1.0f);
    t->Add(10, 2.0f);
    t->Add(23, 4.0f);
    t->Add(5, 8.0f);
  }
  EXPECT_EQ(plain.Samples(), (std::vector<float>{0, 0, 0, 0, 0, 8, 0, 0, 0, 0}));
  EXPECT_EQ(loop.Samples(), (std::vector<float>{2, 0, 0, 4, 0, 8, 0, 0, 0, 1}));
}

TEST(SignalTest, NormalizeHitsThePeakAndLeavesSilenceAlone) {
  std::vector<float> s{0.1f, -0.4f, 0.2f};
  // The loudest sample is negative, so the peak has to be taken on absolute values. One gain
  // applies to the whole clip, which keeps the ratio of s[0] to s[2] at 0.5.
  NormalizePeak(s, -3.0);
  EXPECT_NEAR(Peak(s), DbToGain(-3.0), 1e-6);
  EXPECT_NEAR(s[0] / s[2], 0.5f, 1e-6);

  std::vector<float> silent(4, 0.0f);
  // A silent clip has peak zero, and scaling by target / peak would fill it with NaN.
  NormalizePeak(silent, -3.0);
  EXPECT_EQ(silent, std::vector<float>(4, 0.0f));
}

TEST(SignalTest, FadeEdgesStartsAndEndsAtZero) {
  std::vector<float> s(10, 1.0f);
  // A sample i steps from its edge is scaled by i / fade length: 0 and 1/2 at the start, then 3/4,
  // 1/2, 1/4 and 0 towards the end.
  FadeEdges(s, 2, 4);
  EXPECT_EQ(s, (std::vector<float>{0, 0.5f, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0}));

  std::vector<float> tiny(3, 1.0f);
  FadeEdges(tiny, 100, 100);  // fades longer than the clip must not run off its ends
  EXPECT_EQ(tiny.front(), 0.0f);
  EXPECT_EQ(tiny.back(), 0.0f);
}

TEST(SignalTest, LoopedEffectCarriesItsTailAcrossTheLoopPoint) {
  std::vector<float> loop(100, 0.0f);
  loop[90] = 1.0f;
  // Twenty samples of delay with no feedback give a single echo, due at 90 + 20 = 110, which is 10
  // in a loop of 100.
  FeedbackDelay echo(20, 0.0f, 1.0f, 0.0f);
  ProcessLooped(echo, loop);
  // The direct sound must appear once, even though the tail has to be carried round to the start.
  EXPECT_FLOAT_EQ(loop[90], 1.0f);
  EXPECT_FLOAT_EQ(loop[10], 1.0f);  // the echo of the impulse, wrapped to the start
  // Silence between the echo and the impulse shows that nothing repeats a second time.
  EXPECT_FLOAT_EQ(Peak(std::vector<float>(loop.begin() + 11, loop.begin() + 90)), 0.0f);
}

TEST(FeedbackDelayTest, RepeatsGetSofter) {
  // The first echo comes back at full level, and each later one is multiplied by the feedback of
  // 0.5, which gives 1, 0.5 and 0.25 at ten-sample steps.
  FeedbackDelay echo(10, 0.5f, 1.0f, 0.0f);
  std::vector<float> out;
  for (int i = 0; i < 40; ++i) out.push_back(echo.Process(i == 0 ? 1.0f : 0.0f));
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[10], 1.0f);
  EXPECT_FLOAT_EQ(out[20], 0.5f);
  EXPECT_FLOAT_EQ(out[30], 0.25f);
}

// The music loop relies on the tail dying out well within one pass of the loop.
TEST(ReverbTest, TailIsAudibleThenDiesOut) {
  constexpr int rate = 22050;
  Reverb room(rate, 0.8f, 0.5f, 0.35f);
  std::vector<float> out;
  for (int i = 0; i < rate * 6; ++i) out.push_back(room.Process(i == 0 ? 1.0f : 0.0f));
  // The early window runs from 50 ms to 500 ms, which leaves out the direct impulse at sample 0.
  // The late window is the sixth second, where the tail must be at least 60 dB quieter.
  const std::vector<float> early(out.begin() + rate / 20, out.begin() + rate / 2);
  const std::vector<float> late(out.begin() + rate * 5, out.end());
  EXPECT_GT(Peak(early), 0.01f);
  EXPECT_LT(Peak(late), Peak(early) * 1e-3f);
  // ASSERT stops at the first bad sample instead of reporting a failure for thousands of them.
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
}  // namespace synth
