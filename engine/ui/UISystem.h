#pragma once
// The world's interface: each frame (after the late updates) lays out every canvas where something changed
// and builds its draw list; the render system then has it draw the canvases over the cameras' frame in
// increasing sort order. Pointer hits on canvases come through UIRaycaster (asked before the 3D scene).
//
// Batching: a canvas's graphics are drawn in tree order, except that a graphic is moved earlier past others
// it does not overlap, so runs that share texture, material and clip become one draw call (a list of 200
// buttons with labels is a handful of calls). Graphics wholly outside their clip are not drawn at all.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class World;

struct UIStats {
  int canvases = 0;
  int graphicsDrawn = 0;
  int graphicsCulled = 0;
  int subtreesSkipped = 0;  // measured subtrees wholly outside their clip, not walked
  int drawCalls = 0;        // of the last drawn frame
};

struct UIHit {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  Vec3 worldPoint{0, 0, 0};
};

class UISystem : public RenderOverlay {
 public:
  // The world's system, added on first use (and its raycaster given to the world's PointerInput).
  static UISystem& Of(World& world);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // Lays out and builds every canvas now (the frame does it in LateUpdate).
  void Refresh(World& world);
  // The topmost raycast target under a screen pixel, honouring masks and canvas groups.
  std::optional<UIHit> Raycast(World& world, const Vec2& screen);

  const UIStats& Stats() const { return stats_; }
  FontLibrary& Fonts() { return fonts_; }

  void BeforeUpdate(World& world) override;
  void LateUpdate(World& world) override;
  void DrawOverlay(World& world, RenderTexture& screen, RenderStats& stats) override;
  void HashContent(World& world, FrameHash& hash) override;
  std::optional<glm::ivec4> ChangedArea() override;
  void FrameDrawn() override;

 private:
  struct Item;
  // What one drawn part looked like, and where its vertices lay on screen (x0, y0, x1, y1).
  struct Stamp {
    uint64_t hash = 0;
    Vec4 box{0};
    UiDrawState state;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // in the canvas's list
  };
  struct CanvasStamps {
    const Canvas* canvas = nullptr;
    uint64_t view = 0;
    std::vector<Stamp> parts;
  };

  std::vector<Canvas*> SortedCanvases();
  void Build(Canvas& canvas);
  // Adds the node's parts to `items`; returns what its subtree covers in its own space (the rects of the
  // active elements), which an element keeps while nothing below it changes: a later walk skips the whole
  // subtree when that lies outside the clip.
  RectTransform::SubtreeBox Collect(Canvas& canvas, GameObject& node, float alpha, std::optional<Vec4> clip,
                                    std::vector<Item>& items);
  bool HitNode(Canvas& canvas, GameObject& node, const Vec2& screen, std::optional<Vec4> clip, bool blocks, UIHit& hit);
  void EnsureRaycaster(World& world);

  // Which children of an element with many the last walk went into (the others lay outside the clip), and
  // what that depended on besides the element's subtree mark: its placement, the clip, the projection.
  struct ChildWalk {
    Ref<RectTransform> element;
    uint64_t transformVersion = 0;
    Vec4 clip{0};
    Mat4 viewProjection{0.f};
    std::vector<uint32_t> walked;
  };
  std::unordered_map<const RectTransform*, ChildWalk> childWalks_;
  bool skippedLast_ = false;  // the last Collect call walked nothing below its node
  std::vector<Ref<Canvas>> canvases_;
  std::unique_ptr<UiRenderer> renderer_;
  UIStats stats_;
  FontLibrary fonts_;
  bool raycasterInstalled_ = false;
  int64_t builtFrame_ = -1;
  // Per canvas, in drawing order, for ChangedArea: this frame's parts and those of the last drawn frame.
  bool wantStamps_ = false, stampsBuilt_ = false;
  std::vector<CanvasStamps> stamps_, drawnStamps_;
  bool drawnValid_ = false;
  UiDrawList partial_;  // the parts of a canvas that touch the area being drawn again
  std::vector<uint32_t> partialIndices_;
};

}  // namespace engine
