// The gallery screen drawn headless at 540x960 over the shipped packs followed by a synthetic catalogue of 100
// packs of 40 puzzles, with stored solutions, so pictures keep being built as it scrolls:
// - BM_GalleryFrame/1: one frame (update, layout, draw) with the gallery scrolled by 40 units every frame;
//   /0 the same world with the gallery hidden. Counter frame_ms; ratio = shown / hidden, in BM_GalleryFrameRatio.
// - BM_GalleryStartUp: a fresh world's first frame without the gallery, against building the gallery
//   (copying the screen, Init, the stored solutions marked) up to the first frame that drew the first
//   section's buttons, after which it takes pointer input. Counters first_frame_ms, interactive_ms, ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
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
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/GameUIComponents.h"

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

  static const Content& Get() {
    static const Content content = Load();
    return content;
  }

  static Content Load() {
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
    for (const auto& pack : shipped.PacksList) {
      if (!pack) continue;
      c.catalogue.Add(pack->packUID, pack);
      if (!std::filesystem::exists(Packaged(pack->packUID))) continue;
      auto bundle = engine::AssetBundle::LoadFromFile(Packaged(pack->packUID));
      if (!bundle) continue;
      c.packs.push_back(bundle);
      for (const auto& puzzle : pack->puzzles)
        if (puzzle)
          if (auto mesh = bundle->LoadAsset<engine::Mesh>(puzzle->puzzleUID)) c.meshes.push_back(mesh);
    }
    vantora_bench::SyntheticCatalogue synthetic = vantora_bench::SyntheticCatalogue::Make(100, 40, 10, "synthetic_");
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
  explicit GalleryWorld(bool withGallery) {
    const Content& content = Content::Get();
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
    const Content& content = Content::Get();
    engine::GameObject* screen = world.Instantiate(
        *content.ui->LoadAsset<engine::ObjectTemplate>("GalleryScreen")->Root(), &safeArea->GetTransform());
    menu = screen->GetComponent<Vantora::MenuUI>();
    progress = std::make_shared<UserProgress>(content.progress);
    Vantora::GallerySources s;
    s.Catalogue = [] { return &Content::Get().catalogue; };
    s.Progress = [this] { return progress; };
    s.NumSolvedPuzzles = [] { return Content::Get().solved; };
    s.PuzzleMesh = [this](const std::string&, const std::string&) {
      const auto& meshes = Content::Get().meshes;
      return meshes[next++ % meshes.size()];
    };
    s.Sprite = [](const std::string& name) { return Content::Get().ui->LoadAsset<engine::Sprite>(name); };
    s.IsPackRegistered = [](const std::string&) { return true; };
    s.PackBundleUrl = [](const std::string&) { return std::string(); };
    menu->PuzzlesGaleryView->Sources = s;
    menu->ShowPlayInMenu = [] { return true; };
    menu->Init([](const ShardgramTypeDefs::Puzzles::PuzzleData&, Vantora::PuzzleButtonView*) {});
    content_ = menu->PuzzlesGaleryView->PacksContainer.Get();
  }

  void Frame() { world.Step(1.f / 60.f); }
  void Scroll() {
    if (!content_) return;
    float y = content_->anchoredPosition.y + 40.f;
    if (y > content_->Size().y - 960.f) y = 0.f;
    content_->SetAnchoredPosition({content_->anchoredPosition.x, y});
  }

  engine::World world;
  engine::GameObject* safeArea = nullptr;
  Vantora::MenuUI* menu = nullptr;
  std::shared_ptr<UserProgress> progress;

 private:
  engine::RectTransform* content_ = nullptr;
  size_t next = 0;
};

bool Ready(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  Vantora::RegisterGameUIComponents();
  if (!SharedHost()) {
    state.SkipWithError("no headless GL context");
    return false;
  }
  if (!Content::Get().ok) {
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

}  // namespace
