#pragma once
// Attack-decay-sustain-release envelope as a pure function of time, so a note can be rendered at any offset
// (the music loop wraps notes around its end).
namespace synth {

struct Envelope {
  double attack = 0.005;  // seconds from 0 to 1
  double decay = 0.1;     // seconds from 1 to `sustain`
  double sustain = 0.7;   // level held while the gate is open
  double release = 0.2;   // seconds from the level at gate close to 0

  // Level at `t` seconds after note on, the gate closing at `gate` seconds.
  float At(double t, double gate) const;
  // Seconds after note on when the level is back to 0.
  double Length(double gate) const { return gate + release; }
};

}  // namespace synth
