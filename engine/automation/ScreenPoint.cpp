/*
 * Turns a script's JSON point into a tagged ScreenPoint, and later into pixels. Parse checks only
 * the shape of the JSON, so an object path is looked up at Resolve, against the world as it stands
 * in that frame. Resolve takes the screen size and the camera projection from the callbacks in the
 * context. Both report failure as nullopt plus an error text.
 */
#include "engine/automation/ScreenPoint.h"

#include <cmath>

#include "engine/automation/AutomationContext.h"
#include "engine/core/World.h"
#include "engine/input/Collider.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// True only for exactly two finite numbers. The finite check comes after narrowing to float, so a
// number too large for a float is refused too. `out` may be written even when this returns false.
bool ReadPair(const Json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::optional<ScreenPoint> ScreenPoint::Parse(const Json& j, std::string& error) {
  ScreenPoint p;
  // A bare array is pixels, the default kind, so no kind is set here or for "px". The size check
  // refuses an object that mixes two forms or carries an extra key.
  if (j.is_array()) {
    if (ReadPair(j, p.value)) return p;
  } else if (j.is_object() && j.size() == 1) {
    if (auto it = j.find("fraction"); it != j.end() && ReadPair(*it, p.value)) {
      p.kind = Kind::Fraction;
      return p;
    }
    if (auto it = j.find("px"); it != j.end() && ReadPair(*it, p.value)) return p;
    if (auto it = j.find("object"); it != j.end() && it->is_string() && !it->get<std::string>().empty()) {
      return Object(it->get<std::string>());
    }
  }
  error = "expected a point: [x, y] in pixels, {\"fraction\": [fx, fy]} or {\"object\": \"Path/To/Object\"}";
  return std::nullopt;
}

std::optional<Vec2> ScreenPoint::Resolve(AutomationContext& ctx, std::string& error) const {
  const ScreenInfo screen = ctx.screen ? ctx.screen() : ScreenInfo{};
  switch (kind) {
    case Kind::Pixels:
      return value;
    case Kind::Fraction:
      // On a 1920 x 1080 screen, fraction [0.5, 0.25] gives (960, 270). Values outside 0..1 are
      // not clamped.
      return Vec2{value.x * static_cast<float>(screen.width), value.y * static_cast<float>(screen.height)};
    case Kind::Object:
      break;
  }
  GameObject* object = ctx.world.FindByPath(path);
  if (!object) {
    error = "no object \"" + path + "\"";
    return std::nullopt;
  }
  if (!object->ActiveInHierarchy()) {
    error = "object \"" + path + "\" is inactive";
    return std::nullopt;
  }
  // An interface element: the centre of its rect on the screen.
  if (const auto* rt = object->GetComponent<RectTransform>(); rt && rt->RootCanvas()) {
    const Vec4 r = rt->ScreenRect();
    // The rect is x, y, width, height: (100, 50, 200, 40) has its centre at (200, 70). Only the
    // centre must be on the screen; the rest of the rect may hang over the edge.
    const Vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(screen.width) || c.y > static_cast<float>(screen.height)) {
      error = "object \"" + path + "\" is not on the screen";
      return std::nullopt;
    }
    return c;
  }
  const auto* collider = object->GetComponentInChildren<Collider>();
  const Vec3 world = collider ? collider->WorldCenter() : object->GetTransform().Position();
  if (!ctx.worldToScreen) {
    error = "no camera to project \"" + path + "\" onto the screen";
    return std::nullopt;
  }
  const auto s = ctx.worldToScreen(ctx.world, world);
  if (!s) {
    error = "no camera to project \"" + path + "\" onto the screen";
    return std::nullopt;
  }
  // Depth is tested as well, because a point behind the camera can still project to x and y inside
  // the screen.
  if (s->z <= 0 || s->x < 0 || s->y < 0 || s->x > static_cast<float>(screen.width) ||
      s->y > static_cast<float>(screen.height)) {
    error = "object \"" + path + "\" is not on the screen";
    return std::nullopt;
  }
  return Vec2{s->x, s->y};
}

std::string ScreenPoint::Describe() const {
  switch (kind) {
    case Kind::Pixels:
      return "(" + Num(value.x) + ", " + Num(value.y) + ") px";
    case Kind::Fraction:
      return "(" + Num(value.x) + ", " + Num(value.y) + ") of the screen";
    case Kind::Object:
      return "object \"" + path + "\"";
  }
  return {};
}

}  // namespace engine
