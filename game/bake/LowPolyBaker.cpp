#include "game/bake/LowPolyBaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/log/Log.h"
#include "game/bake/Delaunay.h"
#include "game/bake/Pcg32.h"
#include "game/bake/PointSampler.h"

namespace baker {
namespace {

struct PixelTri {
  glm::vec2 p[3];
  uint8_t rgba[4];
};

// Gathers the pixels whose centres fall inside the triangle: how many in all, and the foreground ones.
int CollectPixels(const Image& img, const BakeOptions& options, const PixelTri& t, std::vector<uint32_t>& fg) {
  fg.clear();
  const glm::vec2 a = t.p[0], b = t.p[1], c = t.p[2];
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::abs(area) < 1e-6f) return 0;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  const float sign = area > 0 ? 1.f : -1.f;
  auto inside = [&](glm::vec2 q) {
    const float e0 = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * sign;
    const float e1 = ((c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x)) * sign;
    const float e2 = ((a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x)) * sign;
    return e0 >= 0 && e1 >= 0 && e2 >= 0;
  };
  int total = 0;
  // Only foreground pixels colour it, so soft rims don't pull the colour toward the hidden background.
  auto take = [&](int x, int y) {
    const uint8_t* px = img.At(x, y);
    ++total;
    if (px[3] >= options.alphaThreshold) fg.push_back(px[0] << 16 | px[1] << 8 | px[2]);
  };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (inside({x + 0.5f, y + 0.5f})) take(x, y);
    }
  }
  if (total == 0) {
    // Thinner than a pixel: judge it by its centroid.
    const glm::vec2 m = (a + b + c) / 3.f;
    take(std::clamp(static_cast<int>(m.x), 0, img.width - 1), std::clamp(static_cast<int>(m.y), 0, img.height - 1));
  }
  return total;
}

bool OverForeground(const BakeOptions& options, int total, size_t fg) {
  return fg > 0 && static_cast<float>(fg) >= options.minCoverage * static_cast<float>(total);
}

glm::vec3 Unpack(uint32_t c) {
  return {static_cast<float>(c >> 16), static_cast<float>((c >> 8) & 255), static_cast<float>(c & 255)};
}

// The mean of the pixels near the triangle's most common colour. A plain mean over a triangle that straddles
// a colour border gives a muddy in-between shade that belongs to neither side; this keeps the shading inside
// one region and lets a triangle side with its majority.
glm::vec3 DominantColour(const std::vector<uint32_t>& px, std::vector<uint32_t>& scratch) {
  scratch.clear();
  for (uint32_t c : px) scratch.push_back((c >> 20 & 15) << 8 | (c >> 12 & 15) << 4 | (c >> 4 & 15));
  std::sort(scratch.begin(), scratch.end());
  uint32_t bestKey = scratch[0];
  size_t bestRun = 0;
  for (size_t i = 0; i < scratch.size();) {
    size_t j = i;
    while (j < scratch.size() && scratch[j] == scratch[i]) ++j;
    if (j - i > bestRun) {
      bestRun = j - i;
      bestKey = scratch[i];
    }
    i = j;
  }
  glm::vec3 seed(0.f);
  int n = 0;
  for (uint32_t c : px) {
    if (((c >> 20 & 15) << 8 | (c >> 12 & 15) << 4 | (c >> 4 & 15)) == bestKey) {
      seed += Unpack(c);
      ++n;
    }
  }
  seed /= static_cast<float>(n);
  constexpr float kNear = 48.f;
  glm::vec3 sum(0.f);
  n = 0;
  for (uint32_t c : px) {
    const glm::vec3 v = Unpack(c);
    const glm::vec3 d = v - seed;
    if (d.x * d.x + d.y * d.y + d.z * d.z <= kNear * kNear) {
      sum += v;
      ++n;
    }
  }
  return sum / static_cast<float>(n);
}

glm::vec3 MeanColour(const std::vector<uint32_t>& px) {
  glm::vec3 sum(0.f);
  for (uint32_t c : px) sum += Unpack(c);
  return sum / static_cast<float>(px.size());
}

// Triangles over the foreground, not yet coloured.
std::vector<PixelTri> BakeAtSpacing(const Image& img, const SamplingField& field, float spacing,
                                    const BakeOptions& options) {
  const std::vector<glm::vec2> pts = SamplePoints(field, spacing, options);
  std::vector<PixelTri> out;
  std::vector<uint32_t> px;
  for (const TriangleIndices& t : Triangulate(pts)) {
    PixelTri pt{{pts[t[0]], pts[t[1]], pts[t[2]]}, {0, 0, 0, 0}};
    const int total = CollectPixels(img, options, pt, px);
    if (OverForeground(options, total, px.size())) out.push_back(pt);
  }
  return out;
}

void Colour(const Image& img, const BakeOptions& options, std::vector<PixelTri>& tris) {
  std::vector<uint32_t> px, scratch;
  Pcg32 shade(options.seed, 0x9e3779b97f4a7c15ull);
  for (PixelTri& t : tris) {
    CollectPixels(img, options, t, px);
    glm::vec3 c = options.dominantColour ? DominantColour(px, scratch) : MeanColour(px);
    const float nudge = shade.Range(-options.facetShade, options.facetShade);
    // Brighten toward white and darken toward black so saturated colours keep their hue.
    c = nudge >= 0 ? c + (glm::vec3(255.f) - c) * nudge : c * (1.f + nudge);
    for (int k = 0; k < 3; ++k) t.rgba[k] = static_cast<uint8_t>(std::clamp(std::lround(c[k]), 0l, 255l));
    t.rgba[3] = 255;
  }
}

}  // namespace

BakedPicture BakeLowPoly(const Image& image, const BakeOptions& options) {
  BakedPicture pic;
  pic.width = image.width;
  pic.height = image.height;
  if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    engine::Log::Error("baker: empty or malformed image, nothing to bake");
    return pic;
  }
  const int target = std::max(2, options.targetTriangles);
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
  constexpr int kAttempts = 10;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (options.onProgress) options.onProgress(0.2f + 0.6f * attempt / kAttempts);
    std::vector<PixelTri> tris = BakeAtSpacing(work, field, spacing, options);
    const int got = static_cast<int>(tris.size());
    if (best.empty() || std::abs(got - target) < std::abs(static_cast<int>(best.size()) - target)) {
      best = std::move(tris);
    }
    if (std::abs(static_cast<int>(best.size()) - target) <= std::max(3, target / 25)) break;
    spacing *= std::clamp(std::sqrt(std::max(got, 1) / static_cast<float>(target)), 0.5f, 2.f);
  }

  if (options.onProgress) options.onProgress(0.85f);
  Colour(work, options, best);

  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const PixelTri& t : best) {
    for (const glm::vec2& p : t.p) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  const glm::vec2 mid = (lo + hi) * 0.5f;
  const float norm = 1.f / std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  auto toPicture = [&](glm::vec2 p) { return glm::vec2((p.x - mid.x) * norm, (mid.y - p.y) * norm); };
  pic.tris.reserve(best.size());
  for (const PixelTri& t : best) {
    BakedPicture::Tri out{toPicture(t.p[0]), toPicture(t.p[1]), toPicture(t.p[2]), {}};
    // The y flip turns the triangulation's winding around; swap to stay counter-clockwise.
    std::swap(out.b, out.c);
    const glm::vec2 e1 = out.b - out.a, e2 = out.c - out.a;
    if (e1.x * e2.y - e1.y * e2.x < 0) std::swap(out.b, out.c);
    std::copy_n(t.rgba, 4, out.rgba);
    pic.tris.push_back(out);
  }
  return pic;
}

}  // namespace baker
