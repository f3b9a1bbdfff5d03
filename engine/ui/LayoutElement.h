#pragma once
// An element's size wishes for the group it is in (negative: no wish), overriding what its graphic or its
// own group measures; or `ignoreLayout` to be left where it is.
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;
  REFLECT(LayoutElement, ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
          flexibleHeight, layoutPriority)

  void SetPreferredSize(const Vec2& size);
  // After fields changed directly.
  void MarkDirty();

  float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
  float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  bool IgnoreLayout() const override { return ignoreLayout; }
  int LayoutPriority() const override { return layoutPriority; }

  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }
};

}  // namespace engine
