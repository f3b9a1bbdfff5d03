#pragma once
// Level handling on whole clips.
#include <cstddef>
#include <vector>

namespace synth {

float Peak(const std::vector<float>& samples);
float Rms(const std::vector<float>& samples);
double DbToGain(double db);
double GainToDb(double gain);

// Scales so the largest magnitude lands at `peakDb` dBFS. Silence stays silent.
void NormalizePeak(std::vector<float>& samples, double peakDb);

// Linear fade over the first `in` and last `out` samples, so a clip never starts or stops on a step.
void FadeEdges(std::vector<float>& samples, size_t in, size_t out);

// Runs `effect` over the loop twice and keeps the second pass: the effect's state at the start then holds the
// end of the loop, so its tails wrap around and the loop joins without a seam.
template <typename Effect>
void ProcessLooped(Effect& effect, std::vector<float>& samples) {
  for (float s : samples) effect.Process(s);
  for (float& s : samples) s = effect.Process(s);
}

}  // namespace synth
