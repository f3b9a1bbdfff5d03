// The showcase's scrolling list: 100 rows (a 9-slice tile, a label, a 3D mesh and a star) in a masked scroll
// view, scrolled every frame and drawn at 540x960 and 1080x1920: layout + batching + draw, read back so the
// software rasteriser finishes. Against the same rows as plain coloured quads in the same view.
// Counters: draw_calls (interface calls per frame), rows_relaid (rows whose rect was recomputed, per frame),
// drawn (graphics drawn per frame, the rest culled by the mask).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/SharedHost.h"
#include "engine/assets/FontAsset.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

using bench_support::SharedHost;

// Reads the whole file as raw bytes in one pass. A path that can't be opened still gives an asset,
// with its name set and its bytes empty, so a non-null result doesn't prove that the font was
// found.
std::shared_ptr<FontAsset> ReadFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  auto f = std::make_shared<FontAsset>();
  f->name = path;
  f->bytes.assign(std::istreambuf_iterator<char>(in), {});
  return f;
}

// Plain white, so the colour set on an image shows unchanged. The 24-pixel borders leave a
// 16-pixel middle (64 - 24 - 24) to stretch when the sprite is drawn sliced.
std::shared_ptr<Sprite> TileSprite() {
  auto tex = std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 255});
  auto s = std::make_shared<Sprite>();
  s->texture = tex;
  s->rect = {0, 0, 64, 64};
  s->border = {24, 24, 24, 24};
  return s;
}

// An octahedron with flat-coloured faces. Corners are duplicated for each face instead of shared,
// giving 8 x 3 = 24 vertices, because a shared corner could carry just one colour and the faces
// would blend into each other.
std::shared_ptr<Mesh> Gem() {
  const Vec3 p[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1.3f, 0}, {0, -1.3f, 0}, {0, 0, 1}, {0, 0, -1}};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
  std::vector<Vec3> v;
  std::vector<Color> c;
  std::vector<uint32_t> idx;
  for (int f = 0; f < 8; ++f)
    for (int k = 0; k < 3; ++k) {
      v.push_back(p[faces[f][k]]);
      c.push_back({0.3f + 0.08f * f, 0.5f, 0.8f, 1});
      // The size is read before the push grows the vector, so the indices run 0, 1, 2 up to 23, in
      // step with the vertices pushed above.
      idx.push_back(static_cast<uint32_t>(idx.size()));
    }
  auto m = std::make_shared<Mesh>("Gem");
  m->SetVertices(std::move(v));
  m->SetTriangles(std::move(idx));
  m->SetColors(c);
  return m;
}

// The raw pointers lead into objects that the world owns, so they must not be used once it is
// destroyed. Moving the struct is fine: the world stays at the same address behind its unique_ptr.
struct ListScene {
  std::unique_ptr<World> world;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> rows;
};

RectTransform& Element(World& w, const std::string& name, Transform& parent) {
  GameObject* o = w.CreateObject(name, &parent);
  return *o->AddComponent<RectTransform>();
}

// Builds the complete scene and settles it before returning. The shared host is dereferenced
// without a check, so the caller must first make sure that it exists, as ScrollList does.
ListScene Build(int width, int height, bool full) {
  ListScene s;
  s.world = std::make_unique<World>();
  World& w = *s.world;
  SharedHost()->Attach(w);
  w.GetSystem<Display>()->screen = ScreenInfo{width, height, 1.f};
  GameObject* cam = w.CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->orthographic = true;
  GameObject* c = w.CreateObject("Canvas");
  c->AddComponent<RectTransform>();
  c->AddComponent<Canvas>();
  // The font, sprite and mesh are function statics: made in the first call and shared by the
  // worlds of later runs, so the file isn't read again for each argument set.
  static const auto mainFont = ReadFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  UISystem::Of(w).Fonts().SetDefaultFont(mainFont);
  static const auto sprite = TileSprite();
  static const auto gem = Gem();

  RectTransform& view = Element(w, "View", c->GetTransform());
  view.Stretch({48, 300, 48, 300});
  view.GetGameObject().AddComponent<RectMask>();
  RectTransform& content = Element(w, "Content", view.GetTransform());
  // Anchored to the view's top edge with the pivot at its own top, the content grows downwards as
  // rows are added, and a positive y position moves it up to reveal later rows. The zero size
  // delta keeps it as wide as the view; the fitter below supplies the height.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group->spacing = 16;
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandWidth = true;
  content.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  s.content = &content;
  // The rows and the gaps between them come to 100 x 160 + 99 x 16 = 17584 units, so the scroll
  // range of 6000 in ScrollList stays inside the list.
  for (int i = 0; i < 100; ++i) {
    RectTransform& row = Element(w, "Row" + std::to_string(i), content.GetTransform());
    row.GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 160;
    auto* tile = row.GetGameObject().AddComponent<UIImage>();
    tile->SetColor({1, 1, 1, 0.96f});
    s.rows.push_back(&row);
    // The baseline rows end here: same count, size and tint, but no sprite, mesh, label or star.
    if (!full) continue;
    tile->SetSprite(sprite);
    tile->SetType(ImageType::Sliced);
    RectTransform& pic = Element(w, "Picture", row.GetTransform());
    pic.SetAnchors({0, 0.5f}, {0, 0.5f});
    pic.SetAnchoredPosition({90, 0});
    pic.SetSizeDelta({124, 124});
    pic.GetGameObject().AddComponent<MeshGraphic>()->SetMesh(gem);
    RectTransform& label = Element(w, "Label", row.GetTransform());
    // The insets keep the text clear of its neighbours. With centred pivots the picture ends at 90
    // + 62 = 152 from the left, and the star reaches 80 + 36 = 116 from the right.
    label.Stretch({180, 0, 140, 0});
    auto* t = label.GetGameObject().AddComponent<Text>();
    t->alignment = TextAnchor::MiddleLeft;
    t->SetColor({0.18f, 0.23f, 0.35f, 1});
    t->SetText("Puzzle " + std::to_string(i + 1));
    RectTransform& star = Element(w, "Star", row.GetTransform());
    star.SetAnchors({1, 0.5f}, {1, 0.5f});
    star.SetAnchoredPosition({-80, 0});
    star.SetSizeDelta({72, 72});
    star.GetGameObject().AddComponent<UIImage>()->SetSprite(sprite);
  }
  // Steps a few frames here so that the first layout of the rows falls outside the timed loop and
  // before ScrollList takes its starting layout counts.
  for (int i = 0; i < 3; ++i) w.Step(1.f / 60);
  return s;
}

void ScrollList(benchmark::State& state) {
  if (!SharedHost()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  // Integer arithmetic, exact for the registered widths: 540 gives 960 and 1080 gives 1920.
  const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
  const bool full = state.range(1) != 0;
  ListScene s = Build(width, height, full);
  World& w = *s.world;
  RenderSystem& render = *w.GetSystem<RenderSystem>();
  // Layout counts accumulate from the creation of the rows, so the total left by Build is
  // subtracted at the end.
  uint64_t laidBefore = 0;
  for (RectTransform* r : s.rows) laidBefore += r->LayoutCount();
  int64_t frames = 0, calls = 0, drawn = 0;
  float t = 0;
  for (auto _ : state) {
    // Simulated time, not the clock: the scroll follows the same path however fast the machine is.
    // At its quickest the content moves 3000 x 0.7 / 60 = 35 units a frame.
    t += 1.f / 60;
    // Up and down over 6000 units: every frame moves the content.
    s.content->SetAnchoredPosition({0, 3000.f + 3000.f * std::sin(t * 0.7f)});
    w.Step(1.f / 60);
    // One pixel is enough, as the read has to wait for the drawing queued before it while copying
    // almost nothing.
    benchmark::DoNotOptimize(render.ScreenTarget().ReadPixels(0, 0, 1, 1));
    calls += UISystem::Of(w).Stats().drawCalls;
    drawn += UISystem::Of(w).Stats().graphicsDrawn;
    ++frames;
  }
  uint64_t laidAfter = 0;
  for (RectTransform* r : s.rows) laidAfter += r->LayoutCount();
  // The lower bound of 1 avoids dividing by zero if the loop ran no iterations.
  state.counters["draw_calls"] = static_cast<double>(calls) / static_cast<double>(std::max<int64_t>(1, frames));
  state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(std::max<int64_t>(1, frames));
  state.counters["rows_relaid"] =
      static_cast<double>(laidAfter - laidBefore) / static_cast<double>(std::max<int64_t>(1, frames));
}

// Each size is run with full rows and then with plain ones, so the difference within a pair is
// what the row contents cost.
BENCHMARK(ScrollList)
    ->ArgNames({"width", "full_rows"})
    ->Args({540, 1})
    ->Args({540, 0})
    ->Args({1080, 1})
    ->Args({1080, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
