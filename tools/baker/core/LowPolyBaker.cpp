/*
 * Shrinks or enlarges the picture to a working size, scatters points over it, triangulates them
 * and keeps the triangles that cover enough opaque pixels, each in the mean colour of those
 * pixels. BakeLowPoly builds the sampling field once, then reruns sampling, triangulation and
 * colouring at different spacings until the triangle count is near the target. The closest attempt
 * is moved from working pixels into a centred, y-up frame whose longer side is 1.
 */
#include "tools/baker/core/LowPolyBaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <glm/common.hpp>

#include "engine/log/Log.h"
#include "tools/baker/core/Delaunay.h"
#include "tools/baker/core/PointSampler.h"

namespace baker {
namespace {

// Corners are in pixels of the resized image with y down; the colour means nothing until
// ColourTriangle has returned true.
struct PixelTri {
  glm::vec2 p[3];
  uint8_t rgba[4];
};

// Colours a triangle from the pixels whose centres fall inside it; false when it lies over background.
bool ColourTriangle(const Image& img, const BakeOptions& options, PixelTri& t) {
  const glm::vec2 a = t.p[0], b = t.p[1], c = t.p[2];
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::abs(area) < 1e-6f) return false;
  // The box is cut to the image because frame points sit at x = width and y = height, one past the
  // last pixel.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  // Multiplying by the sign makes the three edge tests positive inside for either winding.
  const float sign = area > 0 ? 1.f : -1.f;
  auto inside = [&](glm::vec2 q) {
    const float e0 = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * sign;
    const float e1 = ((c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x)) * sign;
    const float e2 = ((a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x)) * sign;
    return e0 >= 0 && e1 >= 0 && e2 >= 0;
  };
  int total = 0, fg = 0;
  double sum[3] = {0, 0, 0};
  auto take = [&](int x, int y) {
    const uint8_t* px = img.At(x, y);
    ++total;
    if (px[3] < options.alphaThreshold) return;
    ++fg;
    // Only foreground pixels colour it, so soft rims don't pull the colour toward the hidden background.
    for (int k = 0; k < 3; ++k) sum[k] += px[k];
  };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (inside({x + 0.5f, y + 0.5f})) take(x, y);
    }
  }
  // No pixel centre fell inside, so the coverage ratio below would have nothing to go on.
  if (total == 0) {
    // Thinner than a pixel: judge it by its centroid.
    const glm::vec2 m = (a + b + c) / 3.f;
    take(std::clamp(static_cast<int>(m.x), 0, img.width - 1), std::clamp(static_cast<int>(m.y), 0, img.height - 1));
  }
  // Testing fg on its own keeps the division below valid even with minCoverage at 0. With
  // minCoverage 0.5, a triangle over 10 centres needs 5 opaque ones.
  if (fg == 0 || static_cast<float>(fg) < options.minCoverage * static_cast<float>(total)) return false;
  for (int k = 0; k < 3; ++k) t.rgba[k] = static_cast<uint8_t>(std::lround(sum[k] / fg));
  t.rgba[3] = 255;
  return true;
}

// Triangles over background are dropped here, so the size of the result is the count that
// BakeLowPoly compares with its target.
std::vector<PixelTri> BakeAtSpacing(const Image& img, const SamplingField& field, float spacing,
                                    const BakeOptions& options) {
  const std::vector<glm::vec2> pts = SamplePoints(field, spacing, options);
  std::vector<PixelTri> out;
  for (const TriangleIndices& t : Triangulate(pts)) {
    PixelTri pt{{pts[t[0]], pts[t[1]], pts[t[2]]}, {0, 0, 0, 0}};
    if (ColourTriangle(img, options, pt)) out.push_back(pt);
  }
  return out;
}

}  // namespace

BakedPicture BakeLowPoly(const Image& image, const BakeOptions& options) {
  BakedPicture pic;
  pic.width = image.width;
  pic.height = image.height;
  // Must come before the scale is worked out, which divides by the longer side.
  if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    engine::Log::Error("baker: empty or malformed image, nothing to bake");
    return pic;
  }
  const int target = std::max(2, options.targetTriangles);
  // A 512 x 256 picture with workSize 256 gets scale 0.5 and is baked at 256 x 128.
  const float scale = static_cast<float>(std::max(16, options.workSize)) / std::max(image.width, image.height);
  const int ww = std::max(1, static_cast<int>(std::lround(image.width * scale)));
  const int wh = std::max(1, static_cast<int>(std::lround(image.height * scale)));
  const Image work = ResizeBilinear(image, ww, wh);
  const SamplingField field = BuildSamplingField(work, options);
  if (field.foreground.empty()) {
    engine::Log::Warning("baker: the image is fully transparent, no triangles");
    return pic;
  }

  // Roughly two triangles per point; edges pack points tighter, so this first guess runs a bit dense and
  // the loop below corrects it.
  float spacing = std::sqrt(2.f * static_cast<float>(field.foreground.size()) / target);
  std::vector<PixelTri> best;
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::vector<PixelTri> tris = BakeAtSpacing(work, field, spacing, options);
    const int got = static_cast<int>(tris.size());
    // On a tie the earlier attempt stays.
    if (best.empty() || std::abs(got - target) < std::abs(static_cast<int>(best.size()) - target)) {
      best = std::move(tris);
    }
    // For a target of 300 the tolerance is 12, so 288 to 312 triangles end the search.
    if (std::abs(static_cast<int>(best.size()) - target) <= std::max(3, target / 25)) break;
    // The count falls with the square of the spacing, hence the root: 400 triangles for a target
    // of 100 doubles the spacing. The clamp limits one step to a factor of two, and an attempt
    // with no triangles counts as one.
    spacing *= std::clamp(std::sqrt(std::max(got, 1) / static_cast<float>(target)), 0.5f, 2.f);
  }

  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const PixelTri& t : best) {
    for (const glm::vec2& p : t.p) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  const glm::vec2 mid = (lo + hi) * 0.5f;
  // A 200 x 100 box maps to x from -0.5 to 0.5 and y from -0.25 to 0.25. The lower bound avoids
  // dividing by zero.
  const float norm = 1.f / std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  auto toPicture = [&](glm::vec2 p) { return glm::vec2((p.x - mid.x) * norm, (mid.y - p.y) * norm); };
  pic.tris.reserve(best.size());
  for (const PixelTri& t : best) {
    BakedPicture::Tri out{toPicture(t.p[0]), toPicture(t.p[1]), toPicture(t.p[2]), {}};
    // The y flip turns the triangulation's winding around; swap to stay counter-clockwise.
    std::swap(out.b, out.c);
    const glm::vec2 e1 = out.b - out.a, e2 = out.c - out.a;
    // Checks the real winding, so the result is counter-clockwise whichever way the triangulation
    // ordered its corners.
    if (e1.x * e2.y - e1.y * e2.x < 0) std::swap(out.b, out.c);
    std::copy_n(t.rgba, 4, out.rgba);
    pic.tris.push_back(out);
  }
  return pic;
}

}  // namespace baker
