#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "game/bake/PhotoBaker.h"
#include "game/bake/PictureDecoder.h"
#include "tests/support/TestPictures.h"

// Heap in use and its peak, counted by wrapping the C allocator, so the decoders' own buffers count too.
// The sanitizers bring their own allocator; there the counters stay at zero.
std::atomic<int64_t> g_inUse{0};
std::atomic<int64_t> g_peak{0};

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VANTORA_BENCH_OWN_ALLOCATOR 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(VANTORA_BENCH_OWN_ALLOCATOR)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

static void Count(void* p, int64_t sign) {
  if (p == nullptr) return;
  const int64_t now = g_inUse.fetch_add(sign * static_cast<int64_t>(malloc_usable_size(p))) +
                      sign * static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Count(p, 1);
  return p;
}
void* calloc(size_t n, size_t m) {
  void* p = __libc_calloc(n, m);
  Count(p, 1);
  return p;
}
void* realloc(void* old, size_t n) {
  Count(old, -1);
  void* p = __libc_realloc(old, n);
  Count(p != nullptr ? p : old, 1);
  return p;
}
void free(void* p) {
  Count(p, -1);
  __libc_free(p);
}
}
#endif

namespace {

// A photo of about `megapixels` at 4:3, encoded once per size and kept for every run.
const std::vector<uint8_t>& PhotoBytes(int megapixels, bool png) {
  static std::map<std::pair<int, bool>, std::vector<uint8_t>> cache;
  auto& bytes = cache[{megapixels, png}];
  if (bytes.empty()) {
    const int w = static_cast<int>(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
    const baker::Image photo = test_pictures::MakePhoto(w, w * 3 / 4);
    bytes = png ? test_pictures::Png(photo) : test_pictures::Jpeg(photo, 90);
  }
  return bytes;
}

// What the game does between "Make the puzzle" and the puzzle being ready, on the one worker thread: decode
// (JPEG straight to about 1024 pixels), frame, shrink to the working size, bake at the medium count, cut
// the pieces. The file's bytes are already read; "peak_heap_MB" is the most heap one import held on top of them.
void Run(benchmark::State& state, bool png) {
  const std::vector<uint8_t>& bytes = PhotoBytes(static_cast<int>(state.range(0)), png);
  size_t pieces = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t before = g_inUse.load();
    g_peak.store(before);
    const baker::DecodeResult decoded = baker::DecodePicture(bytes);
    if (!decoded.picture) {
      state.SkipWithError("the picture did not decode");
      return;
    }
    const baker::Image prepared = baker::PreparePhoto(decoded.picture->image, {});
    const baker::BakedFile baked = baker::BakePhoto(prepared, 1, 1, "p0000000000000001");
    pieces = baked.pieces.size();
    benchmark::DoNotOptimize(baked.pieces.data());
    peak = std::max(peak, g_peak.load() - before);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
}

void BM_ImportJpeg(benchmark::State& state) { Run(state, false); }
void BM_ImportPng(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_ImportJpeg)->Arg(1)->Arg(4)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportPng)->Arg(1)->Arg(4)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
