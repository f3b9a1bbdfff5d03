/*
 * Draws the badge from shapes, straight into the picture's RGB bytes. Where turns the picture's
 * size into a pixel box, and Stamp walks that box and asks Sample for four points in each pixel.
 * Sample works in the badge's unit square, so the shapes don't depend on the pixel size. Stamp
 * then blends the averaged colour over the bytes already there.
 */
#include "game/ui/sharing/ShareMark.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vantora {

namespace {

struct Rgb {
  float r, g, b;
};
// The design's ink, secondary grey, accent and star colours.
constexpr Rgb kInk{0x2E / 255.f, 0x3A / 255.f, 0x59 / 255.f};
constexpr Rgb kGrey{0x8A / 255.f, 0x94 / 255.f, 0xB0 / 255.f};
constexpr Rgb kAccent{0xFF / 255.f, 0x8A / 255.f, 0x3D / 255.f};
constexpr Rgb kSun{0xFF / 255.f, 0xC8 / 255.f, 0x3D / 255.f};
constexpr float kBadgeAlpha = 0.92f;
constexpr float kCornerRadius = 0.25f;  // of the badge's side
constexpr int kMinPicture = 128;

struct Triangle {
  float ax, ay, bx, by, cx, cy;
  Rgb colour;
};
// In the badge's own square (0..1, y down), back to front.
constexpr std::array<Triangle, 3> kPieces{{
    {0.16f, 0.80f, 0.40f, 0.36f, 0.62f, 0.80f, kGrey},    // far mountain
    {0.36f, 0.82f, 0.62f, 0.44f, 0.86f, 0.82f, kInk},     // near mountain
    {0.18f, 0.30f, 0.34f, 0.20f, 0.30f, 0.40f, kAccent},  // the piece still flying in
}};

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line through
// a and b the point lies, and zero means on the line.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool Inside(const Triangle& t, float x, float y) {
  const float d0 = Edge(t.ax, t.ay, t.bx, t.by, x, y), d1 = Edge(t.bx, t.by, t.cx, t.cy, x, y),
              d2 = Edge(t.cx, t.cy, t.ax, t.ay, x, y);
  // Either sign will do as long as all three agree, so the corners may be listed in either turning
  // order, and points on an edge count as inside.
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

bool InRoundedSquare(float x, float y) {
  // dx and dy measure how far the point lies outside the inner span 0.25 to 0.75. At (0.05, 0.05)
  // both are 0.2, and 0.08 exceeds 0.0625, so the corner is cut off; at (0.05, 0.5) the sum is
  // 0.04 and the point is inside.
  const float dx = std::max(std::abs(x - 0.5f) - (0.5f - kCornerRadius), 0.f);
  const float dy = std::max(std::abs(y - 0.5f) - (0.5f - kCornerRadius), 0.f);
  return x >= 0 && x <= 1 && y >= 0 && y <= 1 && dx * dx + dy * dy <= kCornerRadius * kCornerRadius;
}

// What a point of the badge shows: its colour and opacity (0 outside the badge).
Rgb Sample(float x, float y, float& alpha) {
  alpha = 0.f;
  if (!InRoundedSquare(x, y)) return {0, 0, 0};
  Rgb colour{1.f, 1.f, 1.f};
  alpha = kBadgeAlpha;
  const float sx = x - 0.68f, sy = y - 0.32f;
  // Shapes replace the colour rather than blend, so the last hit wins: a triangle covers the sun.
  // They are opaque, while the bare badge keeps kBadgeAlpha.
  if (sx * sx + sy * sy <= 0.12f * 0.12f) colour = kSun, alpha = 1.f;
  for (const Triangle& t : kPieces)
    if (Inside(t, x, y)) colour = t.colour, alpha = 1.f;
  return colour;
}

}  // namespace

ShareMark::Box ShareMark::Where(const engine::Image& picture) {
  // The shorter side sets the scale: a 1024 x 768 picture gets a side of 108 and an inset of 24,
  // so the box starts at (892, 636).
  const float shorter = static_cast<float>(std::min(picture.width, picture.height));
  Box box;
  box.side = static_cast<int>(std::lround(shorter * SIZE));
  const int inset = static_cast<int>(std::lround(shorter * INSET));
  box.x = picture.width - inset - box.side;
  box.y = picture.height - inset - box.side;
  return box;
}

void ShareMark::Stamp(engine::Image& picture) {
  if (std::min(picture.width, picture.height) < kMinPicture) return;
  const Box box = Where(picture);
  // Four samples a pixel, so the badge's edges and the pieces' slopes are smooth.
  constexpr float kOffsets[2] = {0.25f, 0.75f};
  for (int py = 0; py < box.side; ++py)
    for (int px = 0; px < box.side; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (float oy : kOffsets)
        for (float ox : kOffsets) {
          float alpha = 0.f;
          const Rgb c = Sample((static_cast<float>(px) + ox) / static_cast<float>(box.side),
                               (static_cast<float>(py) + oy) / static_cast<float>(box.side), alpha);
          // Weighting by alpha keeps the black that Sample returns outside the badge from
          // darkening its edge.
          r += c.r * alpha, g += c.g * alpha, b += c.b * alpha, a += alpha;
        }
      if (a <= 0.f) continue;
      r /= 4, g /= 4, b /= 4, a /= 4;
      uint8_t* p = &picture.rgb[(static_cast<size_t>(box.y + py) * picture.width + box.x + px) * 3];
      for (int ch = 0; ch < 3; ++ch) {
        const float over = ch == 0 ? r : ch == 1 ? g : b;  // premultiplied
        // Bare badge (white, a = 0.92) over a byte of 100 gives 234.6 + 8 = 242.6, stored as 243.
        const float mixed = over * 255.f + static_cast<float>(p[ch]) * (1.f - a);
        p[ch] = static_cast<uint8_t>(std::clamp(std::lround(mixed), 0L, 255L));
      }
    }
}

}  // namespace Vantora
