#pragma once
// What the layout pass asks of components on an element (by multiple inheritance next to Component):
// a group that places its children, a fitter that sizes its own element, and an element's size wishes.
namespace engine {

class RectTransform;

// Places the element's children (writes their anchors, positions and sizes). Runs after the element's own
// rect is known and before its children lay out.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void ArrangeChildren(RectTransform& self) = 0;
};

// Sets the element's own size (before its rect is computed).
class ILayoutSelfController {
 public:
  virtual ~ILayoutSelfController() = default;
  virtual void FitSelf(RectTransform& self) = 0;
};

// Min, preferred and flexible sizes along an axis (0 x, 1 y) for a parent's group; a negative value is "no
// wish". `priority`: a higher one overrides (a LayoutElement over what a graphic or group measures).
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float MinSize(int axis) const {
    (void)axis;
    return -1.f;
  }
  virtual float PreferredSize(int axis) const {
    (void)axis;
    return -1.f;
  }
  virtual float FlexibleSize(int axis) const {
    (void)axis;
    return -1.f;
  }
  virtual bool IgnoreLayout() const { return false; }
  virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine
