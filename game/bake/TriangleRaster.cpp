/*
 * Paints flat-coloured triangles into an RGBA image by testing pixel centres against three integer
 * edge functions. DrawPicture fits a picture's bounds into a square and passes each mapped
 * triangle to FillTriangle, which rounds the corners to 1/256 pixel, brings them to one winding
 * and blends each covered pixel. List order matters, since later triangles are drawn over earlier
 * ones.
 */
#include "game/bake/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace baker {
namespace {

// Edge function scaled to integer sub-pixel steps so the fill rule is exact.
constexpr int64_t kSub = 256;

struct Edge {
  int64_t a, b, c;
  bool Inside(int64_t x, int64_t y) const {
    const int64_t v = a * x + b * y + c;
    // A centre exactly on an edge is decided by the edge's direction: triangles on either side run
    // along it in opposite directions, which negates a and b, so just one of them takes the pixel.
    return v > 0 || (v == 0 && (a > 0 || (a == 0 && b < 0)));
  }
};

Edge MakeEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) { return {y0 - y1, x1 - x0, x0 * y1 - x1 * y0}; }

void Blend(uint8_t* dst, const uint8_t* src) {
  if (src[3] == 255) {
    std::copy_n(src, 4, dst);
    return;
  }
  const int a = src[3];
  // With alpha 128, 200 over 100 gives 38427 / 255 = 150.
  for (int k = 0; k < 3; ++k) dst[k] = static_cast<uint8_t>((src[k] * a + dst[k] * (255 - a) + 127) / 255);
  dst[3] = static_cast<uint8_t>(a + dst[3] * (255 - a) / 255);
}

}  // namespace

void FillTriangle(Image& target, glm::vec2 fa, glm::vec2 fb, glm::vec2 fc, const uint8_t rgba[4]) {
  auto fix = [](float v) { return static_cast<int64_t>(std::lround(v * kSub)); };
  int64_t ax = fix(fa.x), ay = fix(fa.y), bx = fix(fb.x), by = fix(fb.y), cx = fix(fc.x), cy = fix(fc.y);
  const int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0) return;
  // Swapping two corners flips the sign of the area, so the inside is positive for all three
  // edges.
  if (area < 0) {
    std::swap(bx, cx);
    std::swap(by, cy);
  }
  const Edge e[3] = {MakeEdge(bx, by, cx, cy), MakeEdge(cx, cy, ax, ay), MakeEdge(ax, ay, bx, by)};
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({fa.x, fb.x, fc.x}))));
  const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({fa.x, fb.x, fc.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({fa.y, fb.y, fc.y}))));
  const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({fa.y, fb.y, fc.y}))));
  for (int y = y0; y <= y1; ++y) {
    const int64_t py = y * kSub + kSub / 2;
    for (int x = x0; x <= x1; ++x) {
      const int64_t px = x * kSub + kSub / 2;
      if (e[0].Inside(px, py) && e[1].Inside(px, py) && e[2].Inside(px, py)) Blend(target.At(x, y), rgba);
    }
  }
}

void DrawPicture(Image& target, const BakedPicture& picture, int x, int y, int size) {
  if (picture.tris.empty()) return;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto& t : picture.tris) {
    for (const glm::vec2& p : {t.a, t.b, t.c}) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  const glm::vec2 mid = (lo + hi) * 0.5f;
  // A picture 2 wide and 4 high at size 100 gets scale 25 and covers 50 by 100; the 1e-6 avoids
  // division by zero when all corners coincide.
  const float scale = size / std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  const glm::vec2 origin(x + size * 0.5f, y + size * 0.5f);
  auto map = [&](glm::vec2 p) { return glm::vec2(origin.x + (p.x - mid.x) * scale, origin.y - (p.y - mid.y) * scale); };
  for (const auto& t : picture.tris) FillTriangle(target, map(t.a), map(t.b), map(t.c), t.rgba);
}

}  // namespace baker
