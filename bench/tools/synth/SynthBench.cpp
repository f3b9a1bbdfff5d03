// Rendering cost of the clips, which the build pays whenever the synth changes.
#include <benchmark/benchmark.h>

#include "tools/synth/core/ClipCatalogue.h"
#include "tools/synth/core/MusicLoop.h"

namespace {

void BM_MusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synth::MusicLoop());
  state.SetLabel(std::to_string(static_cast<int>(synth::kMusicSeconds)) + " s of music");
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond);

void BM_EffectsAndChimes(benchmark::State& state) {
  std::vector<synth::ClipRecipe> recipes = synth::ChimeRecipes();
  // Music is left out because BM_MusicLoop times it. The list is built before the loop, so only
  // rendering is measured.
  for (synth::ClipRecipe& r : synth::SynthRecipes()) {
    if (r.family != synth::ClipFamily::Music) recipes.push_back(std::move(r));
  }
  for (auto _ : state) {
    // One iteration renders the whole list, so the reported time is the sum over the clips, not a
    // time per clip.
    for (const synth::ClipRecipe& r : recipes) benchmark::DoNotOptimize(synth::Render(r));
  }
}
BENCHMARK(BM_EffectsAndChimes)->Unit(benchmark::kMillisecond);

}  // namespace
