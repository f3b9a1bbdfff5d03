#pragma once
// Base of the groups that place their children: padding (left, right, top, bottom), child alignment (where a
// run of children sits when it does not fill the group). Children that are inactive or ignore layout are left
// alone. A placed child is anchored at the group's top-left corner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Fraction along x (0 left .. 1 right) and from the top (0 top .. 1 bottom).
Vec2 AlignmentFraction(TextAnchor a);

class LayoutGroup : public Component, public ILayoutController, public ILayoutElement {
 public:
  Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  REFLECT(LayoutGroup, padding, childAlignment)

  void SetPadding(const Vec4& p);
  void SetChildAlignment(TextAnchor a);
  // After fields changed directly.
  void MarkDirty();

  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }

 protected:
  std::vector<RectTransform*> Children(const RectTransform& self) const;
  std::vector<RectTransform*> Children() const;
  // Puts a child's rect with its top-left corner at (x, y) below and right of the group's top-left corner.
  static void Place(RectTransform& child, const RectTransform& self, float x, float y, float w, float h);
};

}  // namespace engine
