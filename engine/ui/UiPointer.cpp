/*
 * Carries the canvas's ray into the element's space and meets it there with the plane z = 0.
 */
#include "engine/ui/UiPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vec2> ScreenToLocal(const RectTransform& rt, const Vec2& screen) {
  const Canvas* canvas = rt.RootCanvas();
  if (!canvas) return std::nullopt;
  Vec3 origin, dir;
  canvas->ScreenRay(screen, origin, dir);
  const Mat4 inv = rt.GetTransform().WorldToLocal();
  const Vec3 lo = Vec3(inv * Vec4(origin, 1.f));
  const Vec3 ld = Vec3(inv * Vec4(dir, 0.f));
  if (std::abs(ld.z) < 1e-8f) return std::nullopt;
  // Solves lo.z + t * ld.z = 0: lo.z = 10 and ld.z = -2 give t = 5.
  const Vec3 p = lo + ld * (-lo.z / ld.z);
  return Vec2(p.x, p.y);
}

}  // namespace engine
