/*
 * Builds each tween on the TweenSystem of the component's world. Most are made from a getter, a
 * setter and an end value; scale goes to the system's own ScaleTo. Values are read from the public
 * fields but written through the setters.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {
// A component outside a world uses the current one, which must then exist.
TweenSystem& TweensOf(const Component& c) {
  World* w = c.GetWorld();
  return TweenSystem::Of(w ? *w : *World::Current());
}
}  // namespace

TweenHandle TweenColor(Graphic& g, const Color& to, float duration) {
  Graphic* p = &g;
  // The lambdas hold a raw pointer, so the tween is also given the component as owner and ends
  // with it.
  return TweensOf(g)
      .To<Color>([p] { return p->color; }, [p](const Color& c) { p->SetColor(c); }, to, duration, p)
      .SetTarget(p);
}

TweenHandle TweenAlpha(Graphic& g, float to, float duration) {
  Graphic* p = &g;
  return TweensOf(g)
      .To<float>([p] { return p->color.a; }, [p](const float& a) { p->SetAlpha(a); }, to, duration, p)
      .SetTarget(p);
}

TweenHandle TweenAlpha(CanvasGroup& group, float to, float duration) {
  CanvasGroup* p = &group;
  return TweensOf(group)
      .To<float>([p] { return p->alpha; }, [p](const float& a) { p->SetAlpha(a); }, to, duration, p)
      .SetTarget(p);
}

TweenHandle TweenAnchoredPosition(RectTransform& rect, const Vec2& to, float duration) {
  RectTransform* p = &rect;
  return TweensOf(rect)
      .To<Vec2>([p] { return p->anchoredPosition; }, [p](const Vec2& v) { p->SetAnchoredPosition(v); }, to, duration, p)
      .SetTarget(p);
}

TweenHandle TweenScale(RectTransform& rect, const Vec3& to, float duration) {
  // Scale lives on the transform, not on the RectTransform.
  return TweensOf(rect).ScaleTo(rect.GetTransform(), to, duration);
}

TweenHandle TweenValue(Slider& slider, float to, float duration) {
  Slider* p = &slider;
  return TweensOf(slider)
      .To<float>([p] { return p->value; }, [p](const float& v) { p->SetValue(v); }, to, duration, p)
      .SetTarget(p);
}

}  // namespace engine
