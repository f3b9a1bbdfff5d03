#pragma once
// One layout of a canvas: top down along the marked paths only. An element whose size did not change and
// below which nothing is marked is skipped with its whole subtree; one whose position alone changed moves
// its transform and nothing else.
#include "engine/math/MathTypes.h"

namespace engine {

class RectTransform;

class LayoutPass {
 public:
  // `size` is the root's size in its own units.
  static void Run(RectTransform& root, const Vec2& size);
  // What a parent's group reads: the largest-priority wish of the element's ILayoutElement components.
  static float MinSize(const RectTransform& rt, int axis);
  static float PreferredSize(const RectTransform& rt, int axis);
  static float FlexibleSize(const RectTransform& rt, int axis);
  static bool IgnoresLayout(const RectTransform& rt);

 private:
  static void Visit(RectTransform& rt, const Vec2& parentSize, const Vec2& parentPivot, bool parentChanged);
};

}  // namespace engine
