/*
 * Builds the interface sounds by layering short glides, noise bursts, bells and plucks on a Track
 * of fixed starting length, then turning it into a Clip. The variant or index chooses pitches or
 * layers, and the functions that use noise or random times seed their own Rng from it, so a clip
 * doesn't depend on which others were rendered before. The two click sounds stay dry; the others
 * pass through a room after their last voice. Levels matter only relative to each other, since
 * Render sets the final peak.
 */
#include "tools/synth/core/InterfaceSounds.h"

#include <array>
#include <cstdint>

#include "tools/synth/core/Oscillator.h"
#include "tools/synth/core/Reverb.h"
#include "tools/synth/core/Rng.h"
#include "tools/synth/core/Signal.h"
#include "tools/synth/core/Track.h"
#include "tools/synth/core/Voices.h"

namespace synth {
namespace {

// Envelope that rises in `attack` and falls linearly to silence over `fall`; `Gate` gives the matching gate.
Envelope Strike(double attack, double fall) { return Envelope{attack, fall, 0.0, 0.0}; }
// The moment a Strike envelope reaches zero: attack 0.0006 and fall 0.028 give 0.0286 s. With no
// release, the level drops to 0 as soon as the gate closes, so a shorter gate would cut the fall
// off with a click.
double Gate(const Envelope& e) { return e.attack + e.decay; }

// Wraps instead of failing: with three values, variant 4 picks the second, and so does -1.
template <size_t N>
double Pick(const std::array<double, N>& values, int variant) {
  return values[static_cast<size_t>(variant < 0 ? -variant : variant) % N];
}

// Depends only on its arguments, so the same variant starts from the same seed on each run: family
// 1 gives 7920 for variant 0 and 112649 for variant 1. The family numbers belong to this function
// and are not the game's sound types.
uint32_t Seed(uint32_t family, int variant) { return family * 7919u + static_cast<uint32_t>(variant) * 104729u + 1u; }

// Replaces the samples in place and adds none, so the tail has to fit in what is left of the
// track. Voices added after this call would stay dry.
void AddRoom(Track& track, float size, float wet) {
  Reverb room(track.SampleRate(), size, 0.4f, wet);
  for (float& s : track.Samples()) s = room.Process(s);
}

}  // namespace

Clip ButtonClick(int variant) {
  const double f0 = Pick(std::array{1150.0, 1300.0, 1020.0}, variant);
  Track track(kEffectRate, 0.07);
  Rng rng(Seed(1, variant));
  const Envelope body = Strike(0.0006, 0.028);
  // Falls in pitch, from 1725 to 1150 Hz for variant 0, where GalleryClick rises.
  AddGlide(track, 0.0, f0 * 1.5, f0, 0.007, 0.9f, body, Gate(body));
  const Envelope overtone = Strike(0.0004, 0.011);
  AddGlide(track, 0.0, f0 * 3.6, f0 * 2.7, 0.005, 0.25f, overtone, Gate(overtone));
  const Envelope tick = Strike(0.0002, 0.004);
  AddNoise(track, 0.0, Gate(tick), 4200.0, 3000.0, 1.4, 1.2f, tick, rng);
  return track.ToClip();
}

Clip GalleryClick(int variant) {
  const double f0 = Pick(std::array{520.0, 590.0, 660.0}, variant);
  Track track(kEffectRate, 0.11);
  Rng rng(Seed(2, variant));
  const Envelope pop = Strike(0.002, 0.075);
  AddGlide(track, 0.0, f0, f0 * 1.9, 0.04, 1.0f, pop, Gate(pop));
  const Envelope ring = Strike(0.002, 0.05);
  // Both ends are double those of the main glide (2.0 and 3.8 against 1.0 and 1.9), so this layer
  // stays an octave above it, starting 4 ms later.
  AddGlide(track, 0.004, f0 * 2.0, f0 * 3.8, 0.04, 0.15f, ring, Gate(ring));
  const Envelope tick = Strike(0.0003, 0.004);
  AddNoise(track, 0.0, Gate(tick), 2600.0, 2200.0, 1.5, 0.5f, tick, rng);
  return track.ToClip();
}

Clip PuzzleConnect(int variant) {
  const bool doubleSnap = variant % 2 != 0;
  Track track(kEffectRate, 0.55);
  Rng rng(Seed(3, variant));
  // The pieces glide in: a breath of noise rising in pitch and level until they meet.
  const double meet = 0.2;
  // Attack lasts until `meet`: the level is 0.5 at 0.1 s and 1 at 0.2 s, then falls away within
  // 0.03 s under the first snap.
  const Envelope swell{meet, 0.0, 1.0, 0.03};
  AddNoise(track, 0.0, meet, 350.0, 2400.0, 1.2, 0.45f, swell, rng);

  auto snap = [&](double at, double body, float level) {
    const Envelope click = Strike(0.0003, 0.01);
    AddNoise(track, at, Gate(click), 2400.0, 1700.0, 2.2, 1.8f * level, click, rng);
    AddBell(track, at, body, 0.55f * level, 0.022);
    const Envelope thump = Strike(0.001, 0.07);
    AddGlide(track, at, 190.0, 95.0, 0.05, 0.7f * level, thump, Gate(thump));
  };
  snap(meet, doubleSnap ? 700.0 : 640.0, 1.0f);
  // Odd variants snap again at 0.265 s, higher and at 0.6 of the level, which scales all three
  // layers of the snap.
  if (doubleSnap) snap(meet + 0.065, 880.0, 0.6f);
  AddRoom(track, 0.3f, 0.18f);
  return track.ToClip();
}

Clip PuzzleSuccess(int variant) {
  const double root = Pick(std::array{72.0, 67.0}, variant);  // C5 or G4 major
  Track track(kEffectRate, 1.6);
  Rng rng(Seed(4, variant));
  const std::array steps{0.0, 4.0, 7.0, 12.0};
  const double spacing = 0.085;
  for (size_t i = 0; i < steps.size(); ++i) {
    const bool last = i + 1 == steps.size();
    AddBell(track, spacing * static_cast<double>(i), MidiToHz(root + steps[i]), last ? 0.75f : 0.55f,
            last ? 0.5 : 0.28);
  }
  // The start of the fourth bell, 3 * 0.085 = 0.255 s, so the added high note and the chord sound
  // together with it. For root 72 the bells climb 72, 76, 79, 84, with 88 on top and the chord at
  // 60, 64 and 67.
  const double landing = spacing * 3.0;
  AddBell(track, landing, MidiToHz(root + 16.0), 0.25f, 0.45);
  // A warm chord under the last bell keeps the sound from being all treble.
  for (double step : {0.0, 4.0, 7.0}) AddPluck(track, landing, MidiToHz(root - 12.0 + step), 0.22f, 0.5);
  // Sparkle: tiny high bells on the pentatonic scale, at seeded times.
  const std::array sparkle{0.0, 2.0, 4.0, 7.0, 9.0};
  for (int i = 0; i < 6; ++i) {
    // Time, note and level are drawn in this order for each bell. Reordering or adding a draw
    // changes the sparkle of the existing variants.
    const double at = landing + 0.05 + 0.6 * rng.Uniform();
    const double note = root + 24.0 + sparkle[rng.Next() % sparkle.size()];
    AddBell(track, at, MidiToHz(note), 0.05f + 0.04f * rng.Uniform(), 0.09);
  }
  AddRoom(track, 0.5f, 0.3f);
  return track.ToClip();
}

Clip AddToGallery(int variant) {
  const double shift = Pick(std::array{0.0, 3.0}, variant);
  Track track(kEffectRate, 0.9);
  const Envelope whoop{0.01, 0.13, 0.0, 0.0};
  // The ratio moves the starting pitch by `shift` semitones: 3 of them raise 400 Hz to about 476.
  // The end stays at 950 Hz for both variants.
  AddGlide(track, 0.0, 400.0 * MidiToHz(60.0 + shift) / MidiToHz(60.0), 950.0, 0.12, 0.5f, whoop, Gate(whoop));
  // Starts while the whoop is still falling, as that ends at 0.14 s, so the two overlap without a
  // gap.
  AddBell(track, 0.1, MidiToHz(81.0 + shift), 0.45f, 0.22);
  AddBell(track, 0.19, MidiToHz(88.0 + shift), 0.4f, 0.3);
  AddRoom(track, 0.4f, 0.25f);
  return track.ToClip();
}

Clip ExclamationChime(int index) {
  // Two MIDI notes per chime, the second higher. There are as many pairs as kExclamationCount; a
  // larger count would wrap round and repeat them, index 6 sounding like index 0.
  static constexpr std::array<std::array<double, 2>, 6> kPairs{
      {{79.0, 84.0}, {76.0, 83.0}, {74.0, 81.0}, {72.0, 79.0}, {81.0, 88.0}, {77.0, 84.0}}};
  const auto& pair = kPairs[static_cast<size_t>(index < 0 ? -index : index) % kPairs.size()];
  Track track(kEffectRate, 0.8);
  AddBell(track, 0.0, MidiToHz(pair[0]), 0.6f, 0.22);
  AddBell(track, 0.12, MidiToHz(pair[1]), 0.6f, 0.32);
  AddRoom(track, 0.45f, 0.25f);
  return track.ToClip();
}

}  // namespace synth
