#pragma once
// A colour in 8 bits per channel, the form vertex colours are uploaded in.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/MathTypes.h"

namespace engine {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
  static Color32 From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
