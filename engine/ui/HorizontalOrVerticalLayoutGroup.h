#pragma once
// Children in a row (horizontal) or a column (vertical), `spacing` apart. Along the run each child gets its
// preferred size; when the group is smaller, sizes shrink from preferred toward min together; spare space
// goes to flexible children by their flexible weights (force-expand gives every child weight at least 1).
// With childControl* off a child keeps its own size on that axis (and sits aligned in its slot).
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  REFLECT_DERIVED(HorizontalOrVerticalLayoutGroup, LayoutGroup, spacing, childControlWidth, childControlHeight,
                  childForceExpandWidth, childForceExpandHeight)

  void SetSpacing(float s);

  void ArrangeChildren(RectTransform& self) override;
  float MinSize(int axis) const override;
  float PreferredSize(int axis) const override;
  float FlexibleSize(int axis) const override {
    (void)axis;
    return -1.f;
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  void ChildSizes(const RectTransform& child, int axis, float& min, float& pref, float& flex) const;
  float Measure(int axis, bool preferred) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  REFLECT_DERIVED(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  REFLECT_DERIVED(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
};

}  // namespace engine
