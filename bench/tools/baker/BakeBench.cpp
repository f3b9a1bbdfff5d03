/*
 * Times the baker's picture step on one emoji and, separately, its triangulation of random points.
 * Both prepare their input ahead of the timed loop and feed the same input to each iteration.
 */
#include <benchmark/benchmark.h>

#include "game/bake/Delaunay.h"
#include "game/bake/LowPolyBaker.h"
#include "game/bake/Pcg32.h"
#include "game/bake/PieceCut.h"
#include "tools/baker/core/EmojiSource.h"

namespace baker {
namespace {

// The whole picture step for one emoji at the default target, glyph rendering excluded.
void BM_BakeFox(benchmark::State& state) {
  const EmojiSource font;
  // A closed font and a failed render both leave `fox` empty, so the one check below covers both.
  const std::optional<Image> fox = font.IsOpen() ? font.Render(0x1F98A) : std::nullopt;
  if (!fox) {
    state.SkipWithError("emoji font not installed");
    return;
  }
  BakeOptions options;
  options.targetTriangles = static_cast<int>(state.range(0));
  size_t tris = 0;
  for (auto _ : state) {
    const BakedPicture pic = BakeLowPoly(*fox, options);
    const std::vector<BakedPiece> pieces = CutPieces(pic, options.seed);
    tris = pieces.size();
    benchmark::DoNotOptimize(pieces.data());
  }
  // The number of pieces really cut, from the last iteration, to set beside the requested target.
  state.counters["triangles"] = static_cast<double>(tris);
}
BENCHMARK(BM_BakeFox)->Arg(150)->Arg(350)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_Triangulate(benchmark::State& state) {
  // The fixed seed gives the same points on each run, so times stay comparable.
  Pcg32 rng(1);
  std::vector<glm::vec2> pts(static_cast<size_t>(state.range(0)));
  for (auto& p : pts) p = {rng.Unit() * 512.f, rng.Unit() * 512.f};
  for (auto _ : state) benchmark::DoNotOptimize(Triangulate(pts).size());
  // Hands the point count to Complexity(), which fits the growth curve over the three sizes.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Triangulate)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace baker
