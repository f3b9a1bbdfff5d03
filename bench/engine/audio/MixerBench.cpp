#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace {

// One device buffer (512 frames, ~12 ms) with N voices: the music loop plus effects, as in play.
void BM_MixerRender(benchmark::State& state) {
  engine::Mixer mixer;
  const auto mono = engine::AudioClip::FromSamples("mono", std::vector<float>(44100, 0.1f), 1);
  const auto stereo = engine::AudioClip::FromSamples("stereo", std::vector<float>(2 * 44100, 0.1f), 2);
  mixer.Play(stereo, 1, true);
  for (int i = 1; i < state.range(0); ++i) mixer.Play(mono, 0.5f, true);
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.Render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixerRender)->Arg(1)->Arg(2)->Arg(8)->Arg(32);

}  // namespace
