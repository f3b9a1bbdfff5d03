#pragma once
// The instruments the recipes play: each adds one note into a track, starting at a time in seconds.
#include <functional>

#include "tools/synth/core/Envelope.h"
#include "tools/synth/core/Rng.h"
#include "tools/synth/core/Track.h"

namespace synth {

// Struck metal: a few harmonic and slightly stretched partials, the upper ones dying first.
void AddBell(Track& track, double start, double hz, float amp, double decay);

// Soft plucked key: warm fundamental with a short bright attack, like a felt-hammer piano.
void AddPluck(Track& track, double start, double hz, float amp, double decay);

// Sine whose pitch glides exponentially from `fromHz` to `toHz` over `glide` seconds, shaped by `env`.
void AddGlide(Track& track, double start, double fromHz, double toHz, double glide, float amp, const Envelope& env,
              double gate);

// Sustained pad: two detuned saws and a sine an octave below through a low-pass whose cutoff follows
// `cutoffAt(absolute seconds)`, so a slow sweep can run across notes.
void AddPad(Track& track, double start, double gate, double hz, float amp, const Envelope& env,
            const std::function<double(double)>& cutoffAt);

// Noise through a band-pass whose centre moves linearly from `fromHz` to `toHz`, under `env`.
void AddNoise(Track& track, double start, double gate, double fromHz, double toHz, double q, float amp,
              const Envelope& env, Rng& rng);

}  // namespace synth
