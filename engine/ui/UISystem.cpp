/*
 * Turns the element trees of the root canvases into draw lists, draws them, and finds what a
 * pointer hits. Refresh lays out each canvas, then Build collects its visible parts depth-first,
 * sorts them into layers to save state changes and fills the canvas's draw list, which DrawOverlay
 * and HashContent read later. Once HashContent has been called, builds also stamp each part with a
 * hash and a screen box; ChangedArea compares these with the copy FrameDrawn kept, so FrameDrawn
 * belongs after the frame is drawn. Raycast walks the same trees in reverse drawing order.
 * Measured boxes, world vertices and child walks are kept between frames, so still content costs
 * little.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UiKinds.h"

namespace engine {

// One part to draw. The pointers lead into the graphic's geometry and its world-vertex cache, so
// an item is good for the running Build and must not be kept after it.
struct UISystem::Item {
  const UiGeometryPart* part;
  const std::vector<BatchVertex>* vertices;
  UiDrawState state;
  Vec4 bounds;  // screen pixels x0, y0, x1, y1
};

namespace {

// The layering compares each part with all earlier ones: 4000 parts already mean about 8 million
// pair tests.
constexpr size_t kMaxReorder = 4000;  // above this many parts a canvas keeps plain tree order
constexpr size_t kManyChildren = 16;  // from this many children an element remembers which it walked

// Rectangles here are x, y, width, height. Ones that do not meet give a size of zero, never a
// negative one, so a clip built from them contains no point.
Vec4 Intersect(const Vec4& a, const Vec4& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Takes corners (x0, y0, x1, y1), unlike Intersect and Contains, so callers convert a clip first.
// Rectangles that merely touch at an edge do not overlap.
bool Overlap(const Vec4& a, const Vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// The right and top edges are outside: with x 0 and width 100, 99.9 is in and 100 is not, so
// neighbours never both claim a point.
bool Contains(const Vec4& r, const Vec2& p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }

// The element's bounding box on the canvas's screen (RectTransform::ScreenRect without the canvas lookup).
Vec4 ScreenBox(const Canvas& canvas, const RectTransform& rt) {
  Vec3 corners[4];
  rt.WorldCorners(corners);
  Vec2 lo = canvas.WorldToScreen(corners[0]), hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vec2 s = canvas.WorldToScreen(corners[i]);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

using SubtreeBox = RectTransform::SubtreeBox;

// An empty box carries no usable corners, so it must neither be merged nor serve as a starting
// value.
void Grow(SubtreeBox& box, const SubtreeBox& more) {
  if (more.empty) return;
  if (box.empty) {
    box = more;
    return;
  }
  box.lo = glm::min(box.lo, more.lo);
  box.hi = glm::max(box.hi, more.hi);
}

// The half-extents along the axes of `half` turned and scaled by the columns `x`, `y`, `z`.
Vec3 Spread(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& half) {
  // The absolute values keep opposite signs from cancelling and make mirrored scales work.
  // Half-extents (10, 5, 0) turned by 90 degrees have columns (0, 1, 0) and (-1, 0, 0) and give
  // (5, 10, 0).
  return glm::abs(x) * half.x + glm::abs(y) * half.y + glm::abs(z) * half.z;
}

// A child's box (in its own space) in its parent's space, from the child's local placement.
SubtreeBox InParent(const SubtreeBox& box, const Transform& child) {
  if (box.empty) return box;
  const Mat3 r = glm::mat3_cast(child.LocalRotation());
  const Vec3 s = child.LocalScale();
  const Vec3 x = r[0] * s.x, y = r[1] * s.y, z = r[2] * s.z;
  const Vec3 c = (box.lo + box.hi) * 0.5f, h = (box.hi - box.lo) * 0.5f;
  // The centre is scaled, turned and moved like a point, while the half-extents only spread. The
  // result encloses the turned box, so it may be larger than the content but does not miss any of
  // it.
  const Vec3 center = x * c.x + y * c.y + z * c.z + child.LocalPosition();
  const Vec3 half = Spread(x, y, z, h);
  return {center - half, center + half, false};
}

// The box's bounding rectangle on the canvas's screen (x0, y0, x1, y1); false when a corner lies behind the
// camera, where a rectangle says nothing.
bool ScreenBounds(const Canvas& canvas, const Mat4& toWorld, const SubtreeBox& box, Vec4& out) {
  if (canvas.renderMode != CanvasRenderMode::ScreenSpaceCamera) {
    // Canvas world space is the screen's pixels.
    const Vec3 c = (box.lo + box.hi) * 0.5f, h = (box.hi - box.lo) * 0.5f;
    const Vec3 center = Vec3(toWorld * Vec4(c, 1.f));
    const Vec3 half = Spread(Vec3(toWorld[0]), Vec3(toWorld[1]), Vec3(toWorld[2]), h);
    out = {center.x - half.x, center.y - half.y, center.x + half.x, center.y + half.y};
    return true;
  }
  const Mat4 m = canvas.ViewProjection() * toWorld;
  const Vec2 size(static_cast<float>(canvas.Screen().width), static_cast<float>(canvas.Screen().height));
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? box.hi.x : box.lo.x, (i & 2) ? box.hi.y : box.lo.y, (i & 4) ? box.hi.z : box.lo.z);
    const Vec4 clip = m * Vec4(corner, 1.f);
    // A corner at or behind the eye has no meaningful projection. The caller then walks the
    // subtree instead of skipping it.
    if (clip.w <= 1e-6f) return false;
    // Clip space -1..1 becomes 0..1 and then pixels: an x of 0 on a screen 1080 wide lands at 540.
    const Vec2 p = (Vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * size;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  out = {lo.x, lo.y, hi.x, hi.y};
  return true;
}

// First live, enabled component of the type, or null. It costs a dynamic_cast per component, which
// is why hit tests use it and the per-frame Collect goes by kind tags.
template <class T>
T* Enabled(const GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed() && c->IsEnabled()) return t;
  return nullptr;
}

// Adds the content versions besides the pointers, because a texture or material can change while
// its address stays the same.
void HashState(FrameHash& hash, const UiDrawState& st) {
  hash.Add(st.texture);
  if (st.texture) hash.Add(st.texture->ContentVersion());
  hash.Add(st.renderTexture);
  if (st.renderTexture) hash.Add(st.renderTexture->ContentVersion());
  hash.Add(st.material);
  if (st.material) hash.Add(st.material->Version());
  hash.AddBytes(&st.clip, sizeof st.clip);
  hash.Add((static_cast<uint64_t>(st.clipped) << 1) | static_cast<uint64_t>(st.depth));
}

}  // namespace

UISystem& UISystem::Of(World& world) {
  UISystem* s = world.GetSystem<UISystem>();
  if (!s) s = &world.AddSystem<UISystem>();
  s->EnsureRaycaster(world);
  return *s;
}

// The pointer system may be added to the world after this one, so Of and BeforeUpdate both keep
// trying. The flag ensures one raycaster is added, however often this runs.
void UISystem::EnsureRaycaster(World& world) {
  if (raycasterInstalled_) return;
  if (auto* input = world.GetSystem<PointerInput>()) {
    input->AddRaycaster(std::make_unique<UIRaycaster>());
    raycasterInstalled_ = true;
  }
}

void UISystem::AddCanvas(Canvas& canvas) {
  for (auto& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  // Also drops references whose canvas is already gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c.Get() || c.Get() == &canvas; });
}

std::vector<Canvas*> UISystem::SortedCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.Get(); });
  std::vector<Canvas*> out;
  for (auto& r : canvases_) {
    Canvas* c = r.Get();
    if (!c->IsActiveAndEnabled()) continue;
    // Only root canvases draw; a canvas inside another is an element of it.
    if (c->Root() && c->Root()->RootCanvas() != c) continue;
    out.push_back(c);
  }
  // Stable, so canvases of equal sortOrder keep the order they were added in. Later ones draw on
  // top, and Raycast relies on that by going through the result backwards.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UISystem::BeforeUpdate(World& world) { EnsureRaycaster(world); }

void UISystem::LateUpdate(World& world) {
  fonts_.Atlas().NextFrame();
  Refresh(world);
}

void UISystem::Refresh(World& world) {
  const ScreenInfo screen = Display::ScreenOf(world);
  stamps_.clear();
  // Remembers whether this build records stamps. HashContent can raise wantStamps_ after the
  // build, and stamps_ would then be empty although they are wanted.
  stampsBuilt_ = wantStamps_;
  stats_.canvases = 0;
  stats_.graphicsDrawn = stats_.graphicsCulled = stats_.subtreesSkipped = 0;
  for (Canvas* c : SortedCanvases()) {
    // Layout comes first, since Build reads the rects and world corners for culling and vertices.
    c->UpdateLayout(screen);
    Build(*c);
    ++stats_.canvases;
  }
  builtFrame_ = world.GetTime().frameCount;
  // Entries of destroyed elements are swept out only once the map has grown past 64, so small
  // interfaces never pay for the scan.
  if (childWalks_.size() > 64) std::erase_if(childWalks_, [](const auto& e) { return !e.second.element.Get(); });
}

// Adds the node's own graphics before its children's, which gives tree order: later items paint
// over earlier ones. Alpha and clip are passed by value, so a group or mask affects its own node
// and those below, not its siblings. Returns the box of the whole subtree in the node's own space,
// and leaves in skippedLast_ whether the node was passed over.
RectTransform::SubtreeBox UISystem::Collect(Canvas& canvas, GameObject& node, float alpha, std::optional<Vec4> clip,
                                            std::vector<Item>& items) {
  // Stands for both early returns below, inactive and outside the clip. The parent reads it right
  // after the call to decide which children its next walk may leave out.
  skippedLast_ = true;
  if (!node.ActiveInHierarchy()) return {};
  // One pass over the components, by their kind tags: no type lookups on a walk that runs every frame.
  RectTransform* rt = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  // Room for four graphics on one node; further enabled ones are not collected.
  Graphic* graphics[4];
  int graphicCount = 0;
  for (const auto& comp : node.Components()) {
    Component* c = comp.get();
    if (c->IsDestroyed()) continue;
    switch (static_cast<UiKind>(c->KindTag())) {
      case UiKind::RectTransform:
        if (!rt) rt = static_cast<RectTransform*>(c);
        break;
      case UiKind::CanvasGroup:
        if (!group && c->IsEnabled()) group = static_cast<CanvasGroup*>(c);
        break;
      case UiKind::RectMask:
        if (!mask && c->IsEnabled()) mask = static_cast<RectMask*>(c);
        break;
      case UiKind::Graphic:
        if (c->IsEnabled() && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(c);
        break;
      case UiKind::None:
        break;
    }
  }
  Transform& t = node.GetTransform();
  // Measured, and nothing below moved, appeared or changed size since: when all of it lies outside the clip,
  // every graphic in it would be culled, so it is not walked at all (a list's rows scrolled far away).
  const bool measured = rt && !t.SubtreeChanged();
  // Uses the clip from above, before this node's own mask is applied. Without a clip there is
  // nothing to be outside of, so the subtree is walked.
  if (measured && clip) {
    const SubtreeBox& covered = rt->MeasuredSubtree();
    Vec4 s;
    constexpr float kSlack = 1.f;  // pixels, for rounding between this box and the elements' own
    if (ScreenBounds(canvas, t.LocalToWorld(), covered, s) &&
        !Overlap({s.x - kSlack, s.y - kSlack, s.z + kSlack, s.w + kSlack},
                 {clip->x, clip->y, clip->x + clip->z, clip->y + clip->w})) {
      ++stats_.subtreesSkipped;
      // The stored box is still returned, so a parent that is being measured again can grow its
      // own box without a walk here.
      return covered;
    }
  }
  skippedLast_ = false;
  // Group alphas multiply on the way down: 0.5 inside 0.5 draws at 0.25, while a group ignoring
  // its parents starts afresh with its own.
  if (group) alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
  std::optional<Vec4> box;
  if (rt && mask) {
    box = ScreenBox(canvas, *rt);
    // A copy takes the padding, because the unpadded box is used again for the graphics' bounds
    // below. The padded clip already applies to this node's own graphics.
    Vec4 r = *box;
    const Vec4& p = mask->padding;
    r = {r.x + p.x, r.y + p.y, r.z - p.x - p.z, r.w - p.y - p.w};
    clip = clip ? Intersect(*clip, r) : r;
  }
  // At zero alpha only the graphics are left out. Children are still walked, since a group below
  // may ignore its parents and be visible, and their boxes are needed for measuring.
  if (rt && alpha > 0.f) {
    for (int gi = 0; gi < graphicCount; ++gi) {
      Graphic* graphic = graphics[gi];
      if (!box) box = ScreenBox(canvas, *rt);
      const Vec4 sr = *box;
      const Vec4 bounds(sr.x, sr.y, sr.x + sr.z, sr.y + sr.w);
      if (clip && !Overlap(bounds, {clip->x, clip->y, clip->x + clip->z, clip->y + clip->w})) {
        ++stats_.graphicsCulled;
        continue;
      }
      const UiGeometry& geom = graphic->Geometry();
      Graphic::WorldCache& cache = graphic->CanvasCache();
      const uint64_t tv = node.GetTransform().Version();
      // World vertices are rebuilt only when the geometry, the placement or the inherited alpha
      // differs from what the cache was made with. A new input to the loop below must join this
      // test, or stale vertices would be drawn.
      if (cache.geometryVersion != graphic->GeometryVersion() || cache.transformVersion != tv || cache.alpha != alpha) {
        cache.geometryVersion = graphic->GeometryVersion();
        cache.transformVersion = tv;
        cache.alpha = alpha;
        cache.parts.resize(geom.parts.size());
        const Mat4& m = node.GetTransform().LocalToWorld();
        for (size_t p = 0; p < geom.parts.size(); ++p) {
          const auto& src = geom.parts[p].vertices;
          auto& dst = cache.parts[p];
          dst.resize(src.size());
          for (size_t i = 0; i < src.size(); ++i) {
            dst[i] = src[i];
            dst[i].position = Vec3(m * Vec4(src[i].position, 1.f));
            // Computed from the source colour rather than the cached one, so repeated fades do not
            // compound: 200 at alpha 0.5 gives 100 each time.
            if (alpha < 1.f) dst[i].color.a = static_cast<uint8_t>(std::lround(src[i].color.a * alpha));
          }
        }
      }
      ++stats_.graphicsDrawn;
      for (size_t p = 0; p < geom.parts.size(); ++p) {
        if (geom.parts[p].indices.empty()) continue;
        Item item{&geom.parts[p], &cache.parts[p], geom.parts[p].state, bounds};
        if (clip) {
          item.state.clipped = true;
          // Rounds outward to whole pixels so partly covered edge pixels stay: x 10.4 with width
          // 20.3 ends at 30.7, giving start 10 and width 21.
          item.state.clip = {static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                             static_cast<int>(std::ceil(clip->x + clip->z) - std::floor(clip->x)),
                             static_cast<int>(std::ceil(clip->y + clip->w) - std::floor(clip->y))};
        }
        items.push_back(item);
      }
    }
  }
  SubtreeBox covered;
  // Measuring starts from the element's own rect, and the children's boxes are added as they are
  // walked.
  if (rt && !measured) {
    const Vec4& r = rt->Rect();
    covered = {{r.x, r.y, 0.f}, {r.x + r.z, r.y + r.w, 0.f}, false};
  }
  // A long list standing still: nothing below changed and it sits where it sat under the same clip, so the
  // children skipped last frame would be skipped again; only the others are walked.
  ChildWalk* walk = nullptr;
  if (rt && t.ChildCount() >= kManyChildren) {
    walk = &childWalks_[rt];
    // The map is keyed by pointer, so an entry may have been left by another element at the same
    // address. The stored reference tells them apart, and a foreign entry is reset.
    if (walk->element.Get() != rt) *walk = {};
  }
  const Mat4 viewProj = walk ? canvas.ViewProjection() : Mat4(1.f);
  // Four times -1 stands for no clip, so both cases can be compared as one value.
  const Vec4 clipNow = clip.value_or(Vec4(-1.f));
  // All of these must hold, because a moved list, another clip or a moved camera can bring skipped
  // children into view.
  if (walk && measured && walk->element.Get() == rt && walk->transformVersion == t.Version() && walk->clip == clipNow &&
      walk->viewProjection == viewProj) {
    // Walked children go through Collect again, since their colours or geometry may have changed
    // without changing the measurement.
    for (uint32_t i : walk->walked)
      if (GameObject* child = t.ChildObject(i)) Collect(canvas, *child, alpha, clip, items);
    stats_.subtreesSkipped += static_cast<int>(t.ChildCount() - walk->walked.size());
    skippedLast_ = false;
    return rt->MeasuredSubtree();
  }
  std::vector<uint32_t> walked;
  // Takes the old list's memory for the new one, saving an allocation on each walk.
  if (walk) walked.swap(walk->walked);
  walked.clear();
  for (size_t i = 0; i < t.ChildCount(); ++i) {
    GameObject* child = t.ChildObject(i);
    if (!child) continue;
    const SubtreeBox below = Collect(canvas, *child, alpha, clip, items);
    // Must be read before the next child's call overwrites skippedLast_.
    if (walk && !skippedLast_) walked.push_back(static_cast<uint32_t>(i));
    if (!measured) Grow(covered, InParent(below, child->GetTransform()));
  }
  // The children's calls left their own answers here; this node itself was walked, and its parent
  // is about to ask.
  skippedLast_ = false;
  // (Entries of a hash map stay where they are while walks below add others.)
  if (walk) *walk = {Ref<RectTransform>(rt), t.Version(), clipNow, viewProj, std::move(walked)};
  if (measured) return rt->MeasuredSubtree();
  // Measured now; any change below raises the mark again (a node without a rect passes its box up only).
  t.ClearSubtreeChanged();
  if (rt) rt->MeasuredSubtree() = covered;
  return covered;
}

void UISystem::Build(Canvas& canvas) {
  std::vector<Item> items;
  Collect(canvas, canvas.GetGameObject(), 1.f, std::nullopt, items);

  // Each part goes to the earliest layer above every overlapping earlier part of another state; within a
  // layer, parts of one state are drawn together in tree order.
  std::vector<size_t> order(items.size());
  // Tree order is the starting point, and it is also the final order when there are too many parts
  // to layer.
  for (size_t i = 0; i < items.size(); ++i) order[i] = i;
  if (items.size() <= kMaxReorder) {
    std::vector<int> layer(items.size(), 0);
    std::vector<int> stateId(items.size(), 0);
    std::vector<const UiDrawState*> states;
    for (size_t i = 0; i < items.size(); ++i) {
      auto it = std::find_if(states.begin(), states.end(), [&](const UiDrawState* s) { return *s == items[i].state; });
      stateId[i] = static_cast<int>(it - states.begin());
      if (it == states.end()) states.push_back(&items[i].state);
      int l = 0;
      for (size_t j = 0; j < i; ++j) {
        if (!Overlap(items[i].bounds, items[j].bounds)) continue;
        // With an equal state the layer can be shared, as the stable sort keeps tree order there.
        // Say A and C share a state and B has another: if B overlaps A and C overlaps B, the
        // layers are 0, 1, 2. If none overlap, all are 0 and the order becomes A, C, B, with one
        // state change fewer.
        l = std::max(l, layer[j] + (stateId[j] == stateId[i] ? 0 : 1));
      }
      layer[i] = l;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return layer[a] != layer[b] ? layer[a] < layer[b] : stateId[a] < stateId[b];
    });
  }
  UiDrawList& list = canvas.DrawList();
  list.Clear();
  std::vector<std::array<uint32_t, 2>> starts;  // each part's first vertex and index in the list
  if (wantStamps_) starts.reserve(order.size());
  for (size_t i : order) {
    const Item& it = items[i];
    // The state is set before the part's start is noted and its vertices added; starts[k] then
    // belongs to order[k], which the stamps below depend on.
    list.SetState(it.state);
    if (wantStamps_)
      starts.push_back({static_cast<uint32_t>(list.Vertices().size()), static_cast<uint32_t>(list.Indices().size())});
    list.Add(it.vertices->data(), it.vertices->size(), it.part->indices.data(), it.part->indices.size());
  }
  if (!wantStamps_) return;
  CanvasStamps stamps;
  stamps.canvas = &canvas;
  FrameHash view;
  const Mat4 viewProj = canvas.ViewProjection();
  view.AddBytes(&viewProj, sizeof viewProj);
  // A change of view moves everything on the canvas, so it is kept apart from the parts and makes
  // ChangedArea give up at once.
  stamps.view = view.Value();
  stamps.parts.reserve(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const Item& it = items[order[k]];
    FrameHash h;
    h.AddBytes(it.vertices->data(), it.vertices->size() * sizeof(BatchVertex));
    // These indices count from the part's own first vertex, so an unchanged part keeps its hash
    // when parts before it grow or shrink.
    h.AddBytes(it.part->indices.data(), it.part->indices.size() * sizeof(uint32_t));
    HashState(h, it.state);
    Stamp st;
    st.hash = h.Value();
    st.state = it.state;
    st.firstVertex = starts[k][0];
    st.vertexCount = static_cast<uint32_t>(it.vertices->size());
    st.firstIndex = starts[k][1];
    st.indexCount = static_cast<uint32_t>(it.part->indices.size());
    // Starts inside out and stays so for a part without vertices, which ChangedArea recognises and
    // ignores. The box follows the vertices rather than the rect, because effects such as shadows
    // reach outside it.
    st.box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const BatchVertex& v : *it.vertices) {
      const Vec2 p = canvas.WorldToScreen(v.position);
      st.box = {std::min(st.box.x, p.x), std::min(st.box.y, p.y), std::max(st.box.z, p.x), std::max(st.box.w, p.y)};
    }
    stamps.parts.push_back(st);
  }
  stamps_.push_back(std::move(stamps));
}

void UISystem::DrawOverlay(World& world, RenderTexture& screen, RenderStats& stats) {
  (void)screen;
  if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
  const float time = world.GetTime().TimeSinceSceneLoad();
  renderer_->SetArea(drawArea);
  int calls = 0;
  const std::vector<Canvas*> canvases = SortedCanvases();
  // Drawing part of the screen again: only the parts that touch it, so the rest costs no vertex work.
  const bool partial = drawArea && stampsBuilt_ && stamps_.size() == canvases.size();
  for (size_t ci = 0; ci < canvases.size(); ++ci) {
    Canvas* c = canvases[ci];
    // Canvases may have been reordered or exchanged since the build; one that does not match its
    // stamps is drawn whole.
    if (!partial || stamps_[ci].canvas != c) {
      calls += renderer_->Draw(c->DrawList(), c->ViewProjection(), time);
      continue;
    }
    const UiDrawList& list = c->DrawList();
    // From x, y, width, height to the corners Overlap expects.
    const Vec4 a(drawArea->x, drawArea->y, drawArea->x + drawArea->z, drawArea->y + drawArea->w);
    partial_.Clear();
    for (const Stamp& st : stamps_[ci].parts) {
      if (!Overlap(st.box, a)) continue;
      partialIndices_.resize(st.indexCount);
      // Indices in the canvas's list count from the start of that list, but Add takes them
      // relative to the part: with firstVertex 40, index 42 becomes 2.
      for (uint32_t i = 0; i < st.indexCount; ++i)
        partialIndices_[i] = list.Indices()[st.firstIndex + i] - st.firstVertex;
      partial_.SetState(st.state);
      partial_.Add(list.Vertices().data() + st.firstVertex, st.vertexCount, partialIndices_.data(), st.indexCount);
    }
    calls += renderer_->Draw(partial_, c->ViewProjection(), time);
  }
  // Lifts the limit so that it does not carry over to later use of the renderer.
  renderer_->SetArea(std::nullopt);
  stats_.drawCalls = calls;
  stats.drawCalls += calls;
}

// Hashes what would be drawn, in drawing order: views, vertices, indices and states. Canvas,
// texture and material addresses take part, so values compare only within one run of the program.
void UISystem::HashContent(World& world, FrameHash& hash) {
  (void)world;
  // Frames are drawn on demand: from the next build on, keep what each part looked like.
  wantStamps_ = true;
  for (Canvas* c : SortedCanvases()) {
    hash.Add(c);
    const Mat4 viewProj = c->ViewProjection();
    hash.AddBytes(&viewProj, sizeof viewProj);
    const UiDrawList& list = c->DrawList();
    hash.AddBytes(list.Vertices().data(), list.Vertices().size() * sizeof(BatchVertex));
    hash.AddBytes(list.Indices().data(), list.Indices().size() * sizeof(uint32_t));
    for (const UiDrawCommand& cmd : list.Commands()) {
      HashState(hash, cmd.state);
      // Packs the start into the upper half and the count into the lower, so commands that split
      // the same indices differently hash differently.
      hash.Add((static_cast<uint64_t>(cmd.firstIndex) << 32) | cmd.indexCount);
    }
  }
}

// Returns x, y, width, height in screen pixels, not clamped to the screen. An empty result means
// either that the builds cannot be compared or that no difference with a visible box was found, so
// a caller cannot read it as "unchanged".
std::optional<glm::ivec4> UISystem::ChangedArea() {
  if (!stampsBuilt_ || !drawnValid_ || stamps_.size() != drawnStamps_.size()) return std::nullopt;
  Vec4 u(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
         std::numeric_limits<float>::lowest());
  bool any = false;
  auto add = [&](const Vec4& b) {
    if (b.x > b.z || b.y > b.w) return;  // no vertices
    u = {std::min(u.x, b.x), std::min(u.y, b.y), std::max(u.z, b.z), std::max(u.w, b.w)};
    any = true;
  };
  for (size_t c = 0; c < stamps_.size(); ++c) {
    const CanvasStamps& now = stamps_[c];
    const CanvasStamps& was = drawnStamps_[c];
    if (now.canvas != was.canvas || now.view != was.view) return std::nullopt;
    const size_t n = std::max(now.parts.size(), was.parts.size());
    for (size_t i = 0; i < n; ++i) {
      const Stamp* a = i < now.parts.size() ? &now.parts[i] : nullptr;
      const Stamp* b = i < was.parts.size() ? &was.parts[i] : nullptr;
      // Parts are compared by position in the drawing order. One inserted early shifts those after
      // it, which then mostly differ too; the area gets larger than needed but still covers the
      // change.
      if (a && b && a->hash == b->hash) continue;
      // Both boxes count: the new one must be painted, and the old one holds pixels that have to
      // be replaced.
      if (a) add(a->box);
      if (b) add(b->box);
    }
  }
  if (!any) return std::nullopt;
  // A pixel of margin for rounding at the edges, on whole pixels.
  const int x0 = static_cast<int>(std::floor(u.x)) - 2, y0 = static_cast<int>(std::floor(u.y)) - 2;
  // An extent from 10.4 to 20.2 becomes 8 to 23, a width of 15.
  const int x1 = static_cast<int>(std::ceil(u.z)) + 2, y1 = static_cast<int>(std::ceil(u.w)) + 2;
  return glm::ivec4(x0, y0, x1 - x0, y1 - y0);
}

void UISystem::FrameDrawn() {
  // Copied, not moved, because the current stamps are still needed if the same build is drawn
  // again.
  drawnStamps_ = stamps_;
  drawnValid_ = stampsBuilt_;
}

// Depth-first like Collect but from the front: the last child is asked first and the node's own
// graphic after all children, since it lies beneath them. `hit` is written only on success.
bool UISystem::HitNode(Canvas& canvas, GameObject& node, const Vec2& screen, std::optional<Vec4> clip, bool blocks,
                       UIHit& hit) {
  if (!node.ActiveInHierarchy()) return false;
  if (auto* g = Enabled<CanvasGroup>(node))
    blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
  RectTransform* rt = node.GetComponent<RectTransform>();
  if (rt && Enabled<RectMask>(node)) {
    const Vec4 r = ScreenBox(canvas, *rt);
    clip = clip ? Intersect(*clip, r) : r;
    if (!Contains(*clip, screen)) return false;  // nothing below shows here
  }
  const Transform& t = node.GetTransform();
  for (size_t i = t.ChildCount(); i-- > 0;)
    if (GameObject* child = t.ChildObject(i); child && HitNode(canvas, *child, screen, clip, blocks, hit)) return true;
  // Tested after the children, because a group below that ignores its parents can take hits even
  // where this one lets them through.
  if (!rt || !blocks) return false;
  Graphic* graphic = nullptr;
  for (const auto& c : node.Components())
    if (c->KindTag() == static_cast<uint8_t>(UiKind::Graphic) && !c->IsDestroyed() && c->IsEnabled() &&
        static_cast<Graphic*>(c.get())->raycastTarget) {
      graphic = static_cast<Graphic*>(c.get());
      break;
    }
  if (!graphic) return false;
  if (clip && !Contains(*clip, screen)) return false;
  Vec3 origin, dir;
  canvas.ScreenRay(screen, origin, dir);
  // The ray is brought into the element's space, where its rect lies in the plane z = 0. A turned
  // or tilted element is thus hit on its real shape, not on its bounding box.
  const Mat4 inv = node.GetTransform().WorldToLocal();
  const Vec3 lo = Vec3(inv * Vec4(origin, 1.f));
  const Vec3 ld = Vec3(inv * Vec4(dir, 0.f));
  if (std::abs(ld.z) < 1e-8f) return false;  // seen edge-on
  // Distance along the ray to that plane: from z 5 with direction z -1 it is 5. A negative value
  // means the plane lies behind the ray's start.
  const float s = -lo.z / ld.z;
  if (s < 0) return false;
  const Vec3 p = lo + ld * s;
  const Vec4& r = rt->Rect();
  if (p.x < r.x || p.y < r.y || p.x > r.x + r.z || p.y > r.y + r.w) return false;
  hit.object = &node;
  hit.canvas = &canvas;
  hit.worldPoint = node.GetTransform().TransformPoint(p);
  return true;
}

std::optional<UIHit> UISystem::Raycast(World& world, const Vec2& screen) {
  // While no build has run there is no layout to test against, so one is made on the spot.
  if (builtFrame_ < 0) Refresh(world);
  auto canvases = SortedCanvases();
  // The canvas drawn last is on top, so it is asked first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    UIHit hit;
    if (HitNode(**it, (*it)->GetGameObject(), screen, std::nullopt, true, hit)) return hit;
  }
  return std::nullopt;
}

}  // namespace engine
