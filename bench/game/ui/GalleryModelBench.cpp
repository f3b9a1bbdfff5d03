// The gallery's model over a synthetic catalogue of 100 packs of 40 puzzles: building it with the stored
// solutions marked, one scrolled frame (visibility and the picture walk), a solve with the refresh of every
// section, and the next-puzzle lookup.
#include <benchmark/benchmark.h>

#include "bench/game/ui/SyntheticCatalogue.h"
#include "engine/log/Log.h"
#include "game/ui/gallery/GalleryVisibility.h"
#include "game/ui/gallery/PuzzlesGaleryModel.h"

namespace {

using Vantora::PuzzlesGaleryModel;
using vantora_bench::SyntheticCatalogue;

constexpr float kRowHeight = 300.f;  // a row of two buttons with its spacing, in canvas units
constexpr float kTitleHeight = 180.f;
constexpr float kViewport = 1920.f;

std::vector<float> SectionHeights(const PuzzlesGaleryModel& gallery) {
  std::vector<float> heights;
  for (const auto& s : gallery.Sections()) heights.push_back(kTitleHeight + kRowHeight * s.Children().size());
  return heights;
}

void BM_GalleryBuildWithStoredSolutions(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  const SyntheticCatalogue fixture = SyntheticCatalogue::Make();
  for (auto _ : state) {
    auto progress = fixture.progress;
    PuzzlesGaleryModel gallery;
    gallery.Init(fixture.catalogue, progress, fixture.solved);
    benchmark::DoNotOptimize(gallery.UpdateAllSolvedPuzzles(progress));
  }
  state.counters["buttons"] = 100 * 40 + 10 * 6;
}
BENCHMARK(BM_GalleryBuildWithStoredSolutions)->Unit(benchmark::kMillisecond);

// Every frame the gallery scrolls by 40 units, its visibility is recomputed and each visible section builds
// at most one picture.
void BM_GalleryScrolledFrame(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  SyntheticCatalogue fixture = SyntheticCatalogue::Make();
  PuzzlesGaleryModel gallery;
  gallery.Init(fixture.catalogue, fixture.progress, fixture.solved);
  gallery.UpdateAllSolvedPuzzles(fixture.progress);
  const std::vector<float> heights = SectionHeights(gallery);
  float total = 0;
  for (float h : heights) total += h;
  float offset = 0;
  size_t pictures = 0;
  for (auto _ : state) {
    offset += 40.f;
    if (offset > total) offset = 0;
    gallery.SetSectionsVisible(Vantora::GalleryVisibility::VisibleSections(offset, kViewport, heights));
    pictures += gallery.BuildPicturesThisFrame().size();
  }
  benchmark::DoNotOptimize(pictures);
}
BENCHMARK(BM_GalleryScrolledFrame)->Unit(benchmark::kMicrosecond);

void BM_GallerySolveAndRefresh(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  SyntheticCatalogue fixture = SyntheticCatalogue::Make();
  PuzzlesGaleryModel gallery;
  gallery.Init(fixture.catalogue, fixture.progress, fixture.solved);
  int solved = fixture.solved;
  int i = 0;
  for (auto _ : state) {
    const std::string pack = "pack_" + std::to_string(i % 100);
    benchmark::DoNotOptimize(
        gallery.SetPuzzleSolved(pack, pack + "_pz_" + std::to_string(1 + 2 * (i % 20)), 0, ++solved));
    ++i;
  }
}
BENCHMARK(BM_GallerySolveAndRefresh)->Unit(benchmark::kMicrosecond);

void BM_GalleryNextPuzzleButtonLookup(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  SyntheticCatalogue fixture = SyntheticCatalogue::Make();
  PuzzlesGaleryModel gallery;
  gallery.Init(fixture.catalogue, fixture.progress, fixture.solved);
  // The worst case: the last pack's last puzzle.
  const auto& last = *fixture.catalogue.Find("pack_99")->puzzles.back();
  for (auto _ : state) benchmark::DoNotOptimize(gallery.GetNextPuzzleButtonView(last));
}
BENCHMARK(BM_GalleryNextPuzzleButtonLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
