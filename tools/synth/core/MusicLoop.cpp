#include "tools/synth/core/MusicLoop.h"

#include <array>
#include <cmath>
#include <numbers>

#include "tools/synth/core/Biquad.h"
#include "tools/synth/core/FeedbackDelay.h"
#include "tools/synth/core/Oscillator.h"
#include "tools/synth/core/Reverb.h"
#include "tools/synth/core/Rng.h"
#include "tools/synth/core/Signal.h"
#include "tools/synth/core/Track.h"
#include "tools/synth/core/Voices.h"

namespace synth {
namespace {

constexpr double kBeat = 60.0 / kMusicBeatsPerMinute;
constexpr double kChordSeconds = 8.0 * kBeat;  // two bars per chord

struct Chord {
  double bass;
  std::array<double, 4> pad;
  std::array<double, 5> arp;  // ascending; the arpeggio pattern indexes these
};

// D major, all chords sharing F#, A or B on top so the arpeggio barely moves between them.
constexpr std::array<Chord, 4> kChords{{
    {38, {50, 57, 61, 64}, {66, 69, 73, 76, 78}},  // Dmaj9
    {35, {47, 54, 61, 62}, {66, 69, 73, 74, 78}},  // Bm9
    {31, {43, 54, 57, 59}, {66, 69, 71, 74, 78}},  // Gmaj9
    {33, {45, 52, 59, 62}, {64, 69, 71, 74, 76}},  // Asus
}};

// One eighth note per step over the chord's two bars; -1 rests. The second bar answers the first.
constexpr std::array<int, 16> kArpPattern{0, 2, 4, 3, -1, 2, 1, -1, 0, 2, 3, 4, -1, 3, 2, -1};

void PlayPads(Track& pads) {
  const Envelope swell{2.0, 1.5, 0.8, 3.0};
  // The filter opens and closes twice per loop; tying it to loop time keeps the sweep seamless.
  const auto cutoffAt = [](double t) {
    return 650.0 + 450.0 * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 2.0 * t / kMusicSeconds));
  };
  for (size_t c = 0; c < kChords.size(); ++c) {
    const double start = kChordSeconds * static_cast<double>(c);
    for (double note : kChords[c].pad) AddPad(pads, start, kChordSeconds, MidiToHz(note), 0.12f, swell, cutoffAt);
  }
}

void PlayBass(Track& bass) {
  for (size_t c = 0; c < kChords.size(); ++c) {
    const double start = kChordSeconds * static_cast<double>(c);
    const double hz = MidiToHz(kChords[c].bass + 12.0);
    AddPluck(bass, start, hz, 0.5f, 1.4);
    AddPluck(bass, start + 5.0 * kBeat, hz, 0.3f, 1.0);
  }
}

void PlayArpeggio(Track& arp) {
  Rng rng(2024);
  for (size_t c = 0; c < kChords.size(); ++c) {
    const double start = kChordSeconds * static_cast<double>(c);
    for (size_t step = 0; step < kArpPattern.size(); ++step) {
      if (kArpPattern[step] < 0) continue;
      // Slight, seeded variation in touch so the repeats do not sound mechanical.
      const float touch = (step % 8 == 0 ? 1.0f : 0.75f) * (0.85f + 0.15f * rng.Uniform());
      const double note = kChords[c].arp[static_cast<size_t>(kArpPattern[step])];
      AddPluck(arp, start + 0.5 * kBeat * static_cast<double>(step), MidiToHz(note), 0.27f * touch, 0.5);
    }
    // A high bell near the end of each chord.
    AddBell(arp, start + 6.0 * kBeat, MidiToHz(kChords[c].arp[4] + 12.0), 0.05f, 0.5);
  }
}

}  // namespace

Clip MusicLoop() {
  Track pads(kMusicRate, kMusicSeconds, true);
  Track bass(kMusicRate, kMusicSeconds, true);
  Track arp(kMusicRate, kMusicSeconds, true);
  PlayPads(pads);
  PlayBass(bass);
  PlayArpeggio(arp);

  // Dotted-eighth echo: the repeats fall between the arpeggio's own notes.
  FeedbackDelay echo(static_cast<int>(std::lround(0.75 * kBeat * kMusicRate)), 0.35f, 0.35f, 0.4f);
  ProcessLooped(echo, arp.Samples());

  std::vector<float> mix(pads.Size());
  for (size_t i = 0; i < mix.size(); ++i) mix[i] = pads.Samples()[i] + bass.Samples()[i] + arp.Samples()[i];

  Reverb hall(kMusicRate, 0.8f, 0.5f, 0.35f);
  ProcessLooped(hall, mix);
  // No rumble or offset under the loop: small speakers waste their travel on it.
  Biquad floor = Biquad::HighPass(kMusicRate, 30.0);
  ProcessLooped(floor, mix);
  return Clip{kMusicRate, std::move(mix)};
}

}  // namespace synth
