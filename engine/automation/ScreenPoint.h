#pragma once
// A point on the screen as a script gives it: [x, y] in pixels, {"fraction": [fx, fy]} of the screen (both
// from the bottom-left corner), or {"object": "Root/Child"}: the centre of an interface element's screen rect,
// else of that object's collider (else its position) as the main camera sees it.
#include <optional>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/math/MathTypes.h"

namespace engine {

struct AutomationContext;

struct ScreenPoint {
  enum class Kind { Pixels, Fraction, Object };
  Kind kind = Kind::Pixels;
  Vec2 value{0, 0};
  std::string path;

  // nullopt with `error` set when the text is not a point.
  static std::optional<ScreenPoint> Parse(const Json& j, std::string& error);
  static ScreenPoint Object(std::string path) { return {Kind::Object, {0, 0}, std::move(path)}; }
  // Pixels now; nullopt with `error` set when an object is missing, inactive, or off screen.
  std::optional<Vec2> Resolve(AutomationContext& ctx, std::string& error) const;
  std::string Describe() const;
};

}  // namespace engine
