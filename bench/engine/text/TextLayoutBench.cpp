// Text costs over every string of both locale files (the interface's real text): a cold layout (shaping,
// rasterising and packing into a fresh atlas), the GPU upload of the pages' dirty rectangles, a layout
// whose glyphs are already packed (shaping and line breaking only), best fit, and a cached repeat.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/text/TextLayout.h"
#include "tests/support/TestFonts.h"

namespace {

using namespace engine;

std::vector<std::string> AllLocaleStrings() {
  std::vector<std::string> out;
  for (const char* file : {"Locale_en.json", "Locale_ru.json"}) {
    std::ifstream in(std::string(VANTORA_SOURCE_DIR) + "/content/Resources/" + file);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("Data")) continue;
    for (const auto& e : j["Data"]) out.push_back(e.value("LString", ""));
  }
  return out;
}

struct TextFixture {
  std::shared_ptr<Font> font;
  std::vector<std::string> strings;
  std::string why;
  TextFixture() : font(testing::LoadShippedFonts(why)), strings(AllLocaleStrings()) {}
};

TextFixture& Fixture() {
  static TextFixture f;
  return f;
}

constexpr Vec2 kBox{920, 400};

size_t LayoutAll(GlyphAtlas& atlas, const TextStyle& style, float scale = 1) {
  size_t glyphs = 0;
  for (const std::string& s : Fixture().strings) {
    glyphs += LayoutText(*Fixture().font, atlas, s, style, kBox, scale).glyphs.size();
  }
  return glyphs;
}

void BM_LayoutColdAtlas(benchmark::State& state) {
  if (!Fixture().font) return state.SkipWithError(Fixture().why.c_str());
  size_t glyphs = 0, packed = 0;
  for (auto _ : state) {
    GlyphAtlas atlas;
    glyphs = LayoutAll(atlas, {});
    packed = atlas.GlyphCount();
  }
  state.counters["strings"] = static_cast<double>(Fixture().strings.size());
  state.counters["quads"] = static_cast<double>(glyphs);
  state.counters["glyphs_packed"] = static_cast<double>(packed);
}
BENCHMARK(BM_LayoutColdAtlas)->Unit(benchmark::kMillisecond);

// Cold layout plus binding every page in a headless GL context, which uploads what was written.
void BM_LayoutColdAtlasAndUpload(benchmark::State& state) {
  if (!Fixture().font) return state.SkipWithError(Fixture().why.c_str());
  HostOptions o;
  o.headless = true;
  std::string error;
  std::unique_ptr<Host> host = Host::Open(o, &error);
  if (!host) return state.SkipWithError(error.c_str());
  double uploadedPixels = 0;
  for (auto _ : state) {
    GlyphAtlas atlas;
    for (const auto& page : atlas.Pages()) page->Bind();  // the empty page goes up once, whole
    LayoutAll(atlas, {});
    uploadedPixels = 0;
    for (const auto& page : atlas.Pages()) {
      uploadedPixels += static_cast<double>(page->PendingRegion().w) * page->PendingRegion().h;
      page->Bind();
    }
  }
  state.counters["dirty_pixels"] = uploadedPixels;
}
BENCHMARK(BM_LayoutColdAtlasAndUpload)->Unit(benchmark::kMillisecond);

// One glyph-sized change to a 1024 page reaching the GPU: as a dirty rectangle, and as the whole page.
void BM_PageUpload(benchmark::State& state, bool whole) {
  HostOptions o;
  o.headless = true;
  std::string error;
  std::unique_ptr<Host> host = Host::Open(o, &error);
  if (!host) return state.SkipWithError(error.c_str());
  Texture2D page(1024, 1024, Color32{255, 255, 255, 0});
  page.Bind();
  const std::vector<Color32> glyph(48 * 48, Color32{255, 255, 255, 128});
  int i = 0;
  for (auto _ : state) {
    const int x = (i * 48) % 960, y = ((i * 48) / 960 * 48) % 960;
    ++i;
    if (whole) {
      std::vector<Color32> all = page.Pixels();
      page.SetPixels(1024, 1024, std::move(all));
    } else {
      page.SetPixelsRegion(x, y, 48, 48, glyph.data(), glyph.size());
    }
    page.Bind();
  }
}
BENCHMARK_CAPTURE(BM_PageUpload, dirty_rect, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageUpload, whole_page, true)->Unit(benchmark::kMicrosecond);

void BM_LayoutWarmAtlas(benchmark::State& state) {
  if (!Fixture().font) return state.SkipWithError(Fixture().why.c_str());
  GlyphAtlas atlas;
  LayoutAll(atlas, {});
  for (auto _ : state) {
    atlas.LayoutCache().Clear();
    benchmark::DoNotOptimize(LayoutAll(atlas, {}));
  }
}
BENCHMARK(BM_LayoutWarmAtlas)->Unit(benchmark::kMicrosecond);

void BM_LayoutBestFitWarmAtlas(benchmark::State& state) {
  if (!Fixture().font) return state.SkipWithError(Fixture().why.c_str());
  TextStyle style;
  style.bestFit = true;
  GlyphAtlas atlas;
  LayoutAll(atlas, style);
  for (auto _ : state) {
    atlas.LayoutCache().Clear();
    benchmark::DoNotOptimize(LayoutAll(atlas, style));
  }
}
BENCHMARK(BM_LayoutBestFitWarmAtlas)->Unit(benchmark::kMicrosecond);

void BM_LayoutCached(benchmark::State& state) {
  if (!Fixture().font) return state.SkipWithError(Fixture().why.c_str());
  GlyphAtlas atlas;
  LayoutAll(atlas, {});
  for (auto _ : state) benchmark::DoNotOptimize(LayoutAll(atlas, {}));
  state.counters["hits"] = static_cast<double>(atlas.LayoutCache().Hits());
}
BENCHMARK(BM_LayoutCached)->Unit(benchmark::kMicrosecond);

}  // namespace
