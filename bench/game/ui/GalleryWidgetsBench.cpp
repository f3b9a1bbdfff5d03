// The gallery screen drawn headless at 540x960 over the shipped packs followed by a synthetic catalogue of 100
// packs of 40 puzzles, with stored solutions, so pictures keep being built as it scrolls:
// - BM_GalleryFrame/1: one frame (update, layout, draw) with the gallery scrolled by 40 units every frame;
//   /0 the same world with the gallery hidden. Counter frame_ms; ratio = shown / hidden, in BM_GalleryFrameRatio.
// - BM_GalleryStartUp: a fresh world's first frame without the gallery, against building the gallery
//   (copying the screen, Init, the stored solutions marked) up to the first frame that drew the first
//   section's buttons, after which it takes pointer input. Counters first_frame_ms, interactive_ms, ratio.
// - BM_GalleryPackCount: the main thread's CPU time of a gallery frame with the first 6 shipped packs against
//   the same 6 followed by 220 synthetic ones (226), the gallery at the top, still, scrolling within the first
//   sections, and hidden; worlds built in turn in one run. The screen shows the same sections in both, so
//   ratio_* = 226 / 6 is what the packs out of sight cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/game/ui/SyntheticCatalogue.h"
#include "bench/support/SharedHost.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/content/PuzzlePacksSO.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/PackViewContainer.h"

namespace {

using Clock = std::chrono::steady_clock;
using ShardgramTypeDefs::UserProfile::UserProgress;

using bench_support::SharedHost;

std::string Packaged(const std::string& name) {
  return std::string(VANTORA_BINARY_DIR) + "/app/PackagedAssets/" + name;
}

// The shipped catalogue, the pack bundles that are packaged, and the 100 x 40 synthetic packs after them.
struct Content {
  std::shared_ptr<engine::AssetBundle> ui;
  std::vector<std::shared_ptr<engine::AssetBundle>> packs;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  Vantora::PackInfoDictionary catalogue;
  UserProgress progress;
  int64_t solved = 0;
  bool ok = false;

  static const Content& Get() { return With(100); }
  // The shipped catalogue (its first `shippedPacks` packs, all when negative) and `syntheticPacks` after it.
  static const Content& With(int syntheticPacks, int shippedPacks = -1) {
    static std::map<std::pair<int, int>, Content> contents;
    const auto key = std::make_pair(syntheticPacks, shippedPacks);
    auto it = contents.find(key);
    if (it == contents.end()) it = contents.emplace(key, Load(syntheticPacks, shippedPacks)).first;
    return it->second;
  }

  static Content Load(int syntheticPacks, int shippedPacks) {
    Content c;
    if (!std::filesystem::exists(Packaged("general_ui"))) return c;
    c.ui = engine::AssetBundle::LoadFromFile(Packaged("general_ui"));
    std::ifstream file(std::string(VANTORA_SOURCE_DIR) + "/content/catalogue/catalogue.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    const auto json = engine::ParseJsonText(text.str(), error);
    ShardgramTypeDefs::Puzzles::PuzzlePacksSO shipped;
    if (!c.ui || !json || !engine::FromJsonValue(*json, shipped)) return c;
    int taken = 0;
    for (const auto& pack : shipped.PacksList) {
      if (!pack) continue;
      if (shippedPacks >= 0 && taken++ >= shippedPacks) break;
      c.catalogue.Add(pack->packUID, pack);
      if (!std::filesystem::exists(Packaged(pack->packUID))) continue;
      auto bundle = engine::AssetBundle::LoadFromFile(Packaged(pack->packUID));
      if (!bundle) continue;
      c.packs.push_back(bundle);
      for (const auto& puzzle : pack->puzzles)
        if (puzzle)
          if (auto mesh = bundle->LoadAsset<engine::Mesh>(puzzle->puzzleUID)) c.meshes.push_back(mesh);
    }
    vantora_bench::SyntheticCatalogue synthetic =
        vantora_bench::SyntheticCatalogue::Make(syntheticPacks, 40, 10, "synthetic_");
    for (const auto& [key, pack] : synthetic.catalogue) c.catalogue.Add(key, pack);
    for (const auto& record : synthetic.progress.packs) c.progress.packs.push_back(record);
    c.solved = synthetic.solved;
    c.ok = !c.meshes.empty();
    return c;
  }
};

// A world drawing the gallery screen under a canvas, like the main scene does.
class GalleryWorld {
 public:
  explicit GalleryWorld(bool withGallery, const Content& content = Content::Get()) : content_(content) {
    SharedHost()->Attach(world);
    world.GetSystem<engine::Display>()->screen = engine::ScreenInfo{540, 960, 1.f};
    engine::GameObject* cam = world.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0.5f, 0.7f, 0.96f, 1.f};
    engine::UISystem::Of(world).Fonts().SetDefaultFont(content.ui->LoadAsset<engine::FontAsset>("font_main"));
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    safeArea = world.CreateObject("SafeArea", &canvas->GetTransform());
    safeArea->AddComponent<engine::RectTransform>()->Stretch();
    if (withGallery) BuildGallery();
  }

  void BuildGallery() {
    const Content& content = content_;
    engine::GameObject* screen = world.Instantiate(
        *content.ui->LoadAsset<engine::ObjectTemplate>("GalleryScreen")->Root(), &safeArea->GetTransform());
    menu = screen->GetComponent<Vantora::MenuUI>();
    progress = std::make_shared<UserProgress>(content.progress);
    Vantora::GallerySources s;
    s.Catalogue = [this] { return &content_.catalogue; };
    s.Progress = [this] { return progress; };
    s.NumSolvedPuzzles = [this] { return content_.solved; };
    s.PuzzleMesh = [this](const std::string&, const std::string&) {
      const auto& meshes = content_.meshes;
      return meshes[next++ % meshes.size()];
    };
    s.Sprite = [this](const std::string& name) { return content_.ui->LoadAsset<engine::Sprite>(name); };
    s.IsPackRegistered = [](const std::string&) { return true; };
    s.PackBundleUrl = [](const std::string&) { return std::string(); };
    menu->PuzzlesGaleryView->Sources = s;
    menu->ShowPlayInMenu = [] { return true; };
    menu->Init([](const ShardgramTypeDefs::Puzzles::PuzzleData&, Vantora::PuzzleButtonView*) {});
    scrolled_ = menu->PuzzlesGaleryView->PacksContainer.Get();
  }

  void Frame() { world.Step(1.f / 60.f); }
  // Down by 40 units a frame, back to the top past `limit` units (or the end of the list).
  void Scroll(float limit = 1e30f) {
    if (!scrolled_) return;
    float y = scrolled_->anchoredPosition.y + 40.f;
    if (y > std::min(limit, scrolled_->Size().y - 960.f)) y = 0.f;
    scrolled_->SetAnchoredPosition({scrolled_->anchoredPosition.x, y});
  }

  engine::World world;
  engine::GameObject* safeArea = nullptr;
  Vantora::MenuUI* menu = nullptr;
  std::shared_ptr<UserProgress> progress;

 private:
  const Content& content_;
  engine::RectTransform* scrolled_ = nullptr;
  size_t next = 0;
};

bool Ready(benchmark::State& state, const Content& content = Content::Get()) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  Vantora::RegisterGameUIComponents();
  if (!SharedHost()) {
    state.SkipWithError("no headless GL context");
    return false;
  }
  if (!content.ok) {
    state.SkipWithError("general_ui or the pack bundles are not built");
    return false;
  }
  return true;
}

double FrameMs(GalleryWorld& g, bool scroll, int frames) {
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    if (scroll) g.Scroll();
    g.Frame();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

void BM_GalleryFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  const bool shown = state.range(0) != 0;
  GalleryWorld g(true);
  for (int i = 0; i < 10; ++i) g.Frame();
  if (!shown) g.menu->Hide();
  g.Frame();
  double total = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    total += FrameMs(g, shown, 1);
    ++frames;
  }
  state.counters["frame_ms"] = total / static_cast<double>(frames);
}
BENCHMARK(BM_GalleryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both frames timed in one run, so their ratio is read off one line.
void BM_GalleryFrameRatio(benchmark::State& state) {
  if (!Ready(state)) return;
  GalleryWorld g(true);
  for (int i = 0; i < 10; ++i) g.Frame();
  double shown = 0, hidden = 0;
  for (auto _ : state) {
    g.menu->Show();
    shown += FrameMs(g, true, 30);
    g.menu->Hide();
    hidden += FrameMs(g, false, 30);
  }
  state.counters["shown_ms"] = shown / static_cast<double>(state.iterations());
  state.counters["hidden_ms"] = hidden / static_cast<double>(state.iterations());
  state.counters["ratio"] = hidden > 0 ? shown / hidden : 0;
}
BENCHMARK(BM_GalleryFrameRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GalleryStartUp(benchmark::State& state) {
  if (!Ready(state)) return;
  double first = 0, interactive = 0;
  for (auto _ : state) {
    {
      const auto t0 = Clock::now();
      GalleryWorld plain(false);
      plain.Frame();
      first += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    const auto t0 = Clock::now();
    GalleryWorld g(true);
    // Interactive: the first section's buttons are made (they come when it reports itself near the view)
    // and a frame has drawn them.
    Vantora::PackViewContainer* first = g.menu->PuzzlesGaleryView->PackViews().front().Get();
    for (int i = 0; i < 10 && first && !first->ButtonsLive(); ++i) g.Frame();
    g.Frame();
    interactive += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = first / n;
  state.counters["interactive_ms"] = interactive / n;
  state.counters["ratio"] = first > 0 ? interactive / first : 0;
}
BENCHMARK(BM_GalleryStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_GalleryPackCount(benchmark::State& state) {
  const Content& small = Content::With(0, 6);
  const Content& large = Content::With(200, 6);
  if (!Ready(state, small) || !Ready(state, large)) return;
  enum Mode { kStill, kScrolling, kHidden, kModes };
  constexpr const char* kNames[kModes] = {"still", "scrolling", "hidden"};
  // Per content and mode, the median frame of each round.
  std::vector<double> ms[2][kModes];
  for (auto _ : state) {
    for (int which = 0; which < 2; ++which) {
      GalleryWorld g(true, which == 0 ? small : large);
      for (int i = 0; i < 20; ++i) g.Frame();
      for (int mode = 0; mode < kModes; ++mode) {
        if (mode == kHidden) g.menu->Hide();
        for (int i = 0; i < 5; ++i) g.Frame();
        std::vector<double> frames;
        for (int i = 0; i < 60; ++i) {
          // Within the first 1,500 units: the sections both catalogues have.
          if (mode == kScrolling) g.Scroll(1500.f);
          const double t0 = ThreadCpuMs();
          g.Frame();
          frames.push_back(ThreadCpuMs() - t0);
        }
        ms[which][mode].push_back(Median(frames));
      }
    }
  }
  for (int mode = 0; mode < kModes; ++mode) {
    const double a = Median(ms[0][mode]), b = Median(ms[1][mode]);
    state.counters[std::string(kNames[mode]) + "_6_ms"] = a;
    state.counters[std::string(kNames[mode]) + "_226_ms"] = b;
    state.counters[std::string("ratio_") + kNames[mode]] = a > 0 ? b / a : 0;
  }
}
BENCHMARK(BM_GalleryPackCount)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
