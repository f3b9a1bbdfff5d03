/*
 * Decides where the triangulation's corners go: dense along strong edges, sparse in flat areas.
 * BuildSamplingField turns the image into a mask, a rim list, an edge strength per pixel and a
 * running sum of those strengths. SamplePoints then lays down frame points, rim points and
 * interior points in that order, with SpacingGrid rejecting rim and interior candidates too close
 * to points already placed. Its random draws come from one generator seeded by the options, so
 * adding or reordering a draw changes the points that follow.
 */
#include "tools/baker/core/PointSampler.h"

#include <algorithm>
#include <cmath>

#include "tools/baker/core/Pcg32.h"

namespace baker {
namespace {

// Flat-area spacing shrinks to this share of itself on the strongest edges.
constexpr float kEdgeSpacing = 0.35f;
// Silhouette points sit a little closer than interior ones so the outline reads clean.
constexpr float kOutlineSpacing = 0.8f;

// Mean over a 3 x 3 window with interleaved channels. At the border only the neighbours that exist
// are counted, 4 in a corner, so edges of the image don't fade toward zero.
std::vector<float> BoxBlur(const std::vector<float>& src, int w, int h, int channels) {
  std::vector<float> out(src.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        float sum = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          const int yy = y + dy;
          if (yy < 0 || yy >= h) continue;
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx;
            if (xx < 0 || xx >= w) continue;
            sum += src[(static_cast<size_t>(yy) * w + xx) * channels + c];
            ++n;
          }
        }
        out[(static_cast<size_t>(y) * w + x) * channels + c] = sum / n;
      }
    }
  }
  return out;
}

// Buckets point indices by cell so a distance check looks only at nearby points. The coordinates
// stay in the caller's vector, so an index given to Add must be the point's position in the vector
// given to Free.
class SpacingGrid {
 public:
  SpacingGrid(int w, int h, float cell) : cell_(cell) {
    // The extra column gives points at x = w a cell of their own: w = 100 and cell = 10 make 11
    // columns, and x = 100 falls in column 10.
    cols_ = std::max(1, static_cast<int>(std::ceil(w / cell)) + 1);
    rows_ = std::max(1, static_cast<int>(std::ceil(h / cell)) + 1);
    cells_.resize(static_cast<size_t>(cols_) * rows_);
  }

  // Looks at each cell the radius can reach: with cells of 0.35 spacing, a radius of one full
  // spacing reaches 3 cells each way. A point exactly at the radius doesn't block.
  bool Free(glm::vec2 p, float radius, const std::vector<glm::vec2>& pts) const {
    const int reach = static_cast<int>(std::ceil(radius / cell_));
    const int cx = CellX(p.x), cy = CellY(p.y);
    const float r2 = radius * radius;
    for (int y = std::max(0, cy - reach); y <= std::min(rows_ - 1, cy + reach); ++y) {
      for (int x = std::max(0, cx - reach); x <= std::min(cols_ - 1, cx + reach); ++x) {
        for (int i : cells_[static_cast<size_t>(y) * cols_ + x]) {
          const glm::vec2 d = pts[i] - p;
          if (d.x * d.x + d.y * d.y < r2) return false;
        }
      }
    }
    return true;
  }

  void Add(glm::vec2 p, int index) { cells_[static_cast<size_t>(CellY(p.y)) * cols_ + CellX(p.x)].push_back(index); }

 private:
  int CellX(float x) const { return std::clamp(static_cast<int>(x / cell_), 0, cols_ - 1); }
  int CellY(float y) const { return std::clamp(static_cast<int>(y / cell_), 0, rows_ - 1); }

  float cell_;
  int cols_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_;
};

}  // namespace

SamplingField BuildSamplingField(const Image& image, const BakeOptions& options) {
  SamplingField f;
  f.width = image.width;
  f.height = image.height;
  const int w = image.width, h = image.height;
  const size_t n = static_cast<size_t>(w) * h;
  f.mask.assign(n, 0);
  f.importance.assign(n, 0.f);
  if (n == 0) return f;

  // Premultiplied so a colour change under transparent pixels counts for nothing, and alpha is a
  // channel of its own so the silhouette counts as an edge.
  std::vector<float> px(n * 4);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* s = &image.rgba[i * 4];
    const float a = s[3] / 255.f;
    px[i * 4 + 0] = s[0] * a;
    px[i * 4 + 1] = s[1] * a;
    px[i * 4 + 2] = s[2] * a;
    px[i * 4 + 3] = static_cast<float>(s[3]);
    f.mask[i] = s[3] >= options.alphaThreshold ? 1 : 0;
  }
  // Two passes smooth out single-pixel noise before the gradients are taken.
  px = BoxBlur(BoxBlur(px, w, h, 4), w, h, 4);

  auto at = [&](int x, int y, int c) {
    // Repeating the border pixels keeps the image's own border from showing up as an edge.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return px[(static_cast<size_t>(y) * w + x) * 4 + c];
  };
  std::vector<float> mag(n, 0.f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int c = 0; c < 4; ++c) {
        // Sobel gradients, with the squares summed over all four channels, so a change in any one
        // of them raises the strength.
        const float gx = at(x + 1, y - 1, c) + 2 * at(x + 1, y, c) + at(x + 1, y + 1, c) - at(x - 1, y - 1, c) -
                         2 * at(x - 1, y, c) - at(x - 1, y + 1, c);
        const float gy = at(x - 1, y + 1, c) + 2 * at(x, y + 1, c) + at(x + 1, y + 1, c) - at(x - 1, y - 1, c) -
                         2 * at(x, y - 1, c) - at(x + 1, y - 1, c);
        sum += gx * gx + gy * gy;
      }
      mag[static_cast<size_t>(y) * w + x] = std::sqrt(sum);
    }
  }

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (!f.mask[i]) continue;
      f.foreground.push_back(static_cast<int>(i));
      // The border tests come first so that the neighbour lookups after them stay inside the mask.
      const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1 || !f.mask[i - 1] || !f.mask[i + 1] ||
                       !f.mask[i - w] || !f.mask[i + w];
      if (rim) f.outline.push_back(static_cast<int>(i));
    }
  }

  // Scale by a high percentile so one very strong edge doesn't flatten every other.
  std::vector<float> fg;
  fg.reserve(f.foreground.size());
  for (int i : f.foreground) {
    // Zero gradients are left out; a large flat area would otherwise drag the percentile down to
    // zero.
    if (mag[i] > 0) fg.push_back(mag[i]);
  }
  float scale = 1.f;
  if (!fg.empty()) {
    // With 200 values this picks index 180, and nth_element puts the right value there without a
    // full sort.
    const size_t k = fg.size() * 9 / 10;
    std::nth_element(fg.begin(), fg.begin() + k, fg.end());
    scale = std::max(fg[k], 1e-3f);
  }
  f.cdf.reserve(f.foreground.size());
  double run = 0;
  for (int i : f.foreground) {
    // The root lifts weak edges: a quarter of the scale gives 0.5. Anything above the scale counts
    // as 1.
    const float v = std::sqrt(std::min(mag[i] / scale, 1.f));
    f.importance[i] = v;
    run += v;
    // Entry k is the sum up to foreground[k], so both lists must keep the same order and length.
    f.cdf.push_back(run);
  }
  return f;
}

std::vector<glm::vec2> SamplePoints(const SamplingField& f, float spacing, const BakeOptions& options) {
  std::vector<glm::vec2> pts;
  const int w = f.width, h = f.height;
  if (w <= 0 || h <= 0 || spacing <= 0) return pts;
  Pcg32 rng(options.seed);
  // The cell is the smallest radius an interior point can have, which keeps the buckets short.
  SpacingGrid grid(w, h, spacing * kEdgeSpacing);
  auto add = [&](glm::vec2 p) {
    grid.Add(p, static_cast<int>(pts.size()));
    pts.push_back(p);
  };
  auto radiusAt = [&](glm::vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    // Runs from the full spacing at importance 0 to 0.35 of it at 1; spacing 20 and importance 0.5
    // give 13.5.
    return spacing * (1.f - (1.f - kEdgeSpacing) * f.importance[static_cast<size_t>(y) * w + x]);
  };

  // The frame keeps the triangulation covering the whole image; triangles over background go later.
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Frame points sit about two spacings apart: a side of 256 with spacing 20 gets 6 steps.
  const int nx = std::max(1, static_cast<int>(fw / (spacing * 2))),
            ny = std::max(1, static_cast<int>(fh / (spacing * 2)));
  for (int i = 0; i <= nx; ++i) {
    add({fw * i / nx, 0.f});
    add({fw * i / nx, fh});
  }
  // The loop above has placed the four corners, so this one skips both ends to avoid duplicate
  // points.
  for (int i = 1; i < ny; ++i) {
    add({0.f, fh * i / ny});
    add({fw, fh * i / ny});
  }

  std::vector<int> order = f.outline;
  // A Fisher-Yates shuffle, so that rim points aren't accepted in scan order.
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.Below(static_cast<uint32_t>(i))]);
  for (int idx : order) {
    // Index back to column and row, at the pixel centre: 205 in a 100 wide image is (5.5, 2.5).
    const glm::vec2 p(idx % w + 0.5f, idx / w + 0.5f);
    if (grid.Free(p, radiusAt(p) * kOutlineSpacing, pts)) add(p);
  }

  if (f.foreground.empty()) return pts;
  const double area = static_cast<double>(f.foreground.size());
  // Forty throws per spacing-sized square: 40000 pixels at spacing 20 give 4000. Many are rejected
  // by the grid, so this is a budget and not a point count.
  const size_t tries = static_cast<size_t>(std::clamp(area / (spacing * spacing) * 40.0, 200.0, 4e6));
  const double total = f.cdf.back();
  for (size_t t = 0; t < tries; ++t) {
    int idx;
    // A flat image has total 0 and uses uniform picks alone.
    if (total > 0 && rng.Unit() < options.edgeShare) {
      const double u = rng.Unit() * total;
      // Finds the first sum above u, so a pixel is picked in proportion to its importance and one
      // of zero importance is passed over: sums 0.5, 0.5, 1.5 with u = 0.5 give index 2. The min
      // below covers a u that reaches the total.
      const size_t k = static_cast<size_t>(std::upper_bound(f.cdf.begin(), f.cdf.end(), u) - f.cdf.begin());
      idx = f.foreground[std::min(k, f.foreground.size() - 1)];
    } else {
      idx = f.foreground[rng.Below(static_cast<uint32_t>(f.foreground.size()))];
    }
    // Two statements: the order of a call's arguments is the compiler's, and differs between x86-64 and arm64.
    const float jitterY = rng.Unit();
    const float jitterX = rng.Unit();
    const glm::vec2 p(idx % w + jitterX, idx / w + jitterY);
    if (grid.Free(p, radiusAt(p), pts)) add(p);
  }
  return pts;
}

}  // namespace baker
