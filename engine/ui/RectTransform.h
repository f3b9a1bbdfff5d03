#pragma once
// A layout rectangle on an interface element: anchors (fractions of the parent's rect), a pivot (fraction of
// its own rect), an anchored position (pivot from the anchors' reference point) and a size delta (size
// beyond the anchors' span). The canvas lays elements out from these and moves the object's transform so its
// origin sits on the pivot; rotation, scale and depth stay the transform's own, so an element keeps a full 3D
// placement.
//
// Layout runs only where something changed. The setters mark the element; after writing the fields
// directly (a tween of a field, a template edited in code), call MarkLayoutDirty().
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  REFLECT(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

  RectTransform() { SetKindTag(static_cast<uint8_t>(UiKind::RectTransform)); }

  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  // Sets the size along one axis (0 x, 1 y) whatever the anchors span, as of the last layout.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Stretches to the parent's rect with the given insets (left, bottom, right, top).
  void Stretch(const Vec4& insets = Vec4(0));

  // The rect in the element's own space (origin at the pivot): x, y of the bottom-left corner, width, height.
  // As of the last layout; Canvas::UpdateLayout brings it up to date.
  const Vec4& Rect() const { return rect_; }
  Vec2 Size() const { return {rect_.z, rect_.w}; }
  // Corners in world space, counter-clockwise from the bottom-left.
  void WorldCorners(Vec3 out[4]) const;
  // Pixels of the screen (origin bottom-left): x, y, width, height of the bounding box of the corners as the
  // element's canvas shows them. Zero when the element is in no canvas.
  Vec4 ScreenRect() const;
  // The root canvas above (or on) this element; null outside any.
  Canvas* RootCanvas() const;
  // The parent element, or null at a canvas root.
  RectTransform* ParentRect() const;

  // Size or anchors changed (the subtree lays out again) / only the position changed.
  void MarkLayoutDirty();
  void MarkPositionDirty();
  // Times this element's rect was recomputed (tests and benchmarks check that unchanged rows are skipped).
  uint64_t LayoutCount() const { return layoutCount_; }
  // Bumped when the rect's size changes; graphics rebuild their geometry when it moves.
  uint64_t RectVersion() const { return rectVersion_; }

  // The box in this element's own space holding its rect and the rects of the active elements below, as the
  // interface last measured it; it holds while the transform's SubtreeChanged() is not raised.
  struct SubtreeBox {
    Vec3 lo{0}, hi{0};
    bool empty = true;
  };
  SubtreeBox& MeasuredSubtree() { return subtree_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LayoutPass;
  void MarkAncestors();

  Vec4 rect_{-50, -50, 100, 100};
  SubtreeBox subtree_;
  uint64_t layoutCount_ = 0;
  uint64_t rectVersion_ = 1;
  bool layoutDirty_ = true;
  bool positionDirty_ = true;
  bool childDirty_ = true;
};

}  // namespace engine
