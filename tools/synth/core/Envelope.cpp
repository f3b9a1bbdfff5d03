#include "tools/synth/core/Envelope.h"

#include <algorithm>

namespace synth {
namespace {

double Held(const Envelope& e, double t) {
  if (t < e.attack) return e.attack > 0.0 ? t / e.attack : 1.0;
  const double d = t - e.attack;
  if (d < e.decay) return 1.0 - (1.0 - e.sustain) * (d / e.decay);
  return e.sustain;
}

}  // namespace

float Envelope::At(double t, double gate) const {
  if (t < 0.0) return 0.0f;
  gate = std::max(gate, 0.0);
  if (t < gate) return static_cast<float>(Held(*this, t));
  const double start = Held(*this, gate);
  if (release <= 0.0) return 0.0f;
  const double x = (t - gate) / release;
  if (x >= 1.0) return 0.0f;
  // Squared fall: sounds closer to a natural fade than a straight line.
  const double remaining = 1.0 - x;
  return static_cast<float>(start * remaining * remaining);
}

}  // namespace synth
