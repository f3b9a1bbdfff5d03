#include "tools/bundler/core/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace bundler {
namespace {

// The top edge of the packed area as runs of equal height, left to right.
struct Segment {
  int x, y, width;
};

// Tries one atlas size; cells are placed tallest first, each where its top lands lowest.
bool TryPack(const std::vector<AtlasSize>& sizes, int padding, int width, int height, std::vector<AtlasCell>& cells) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });
  std::vector<Segment> skyline = {{0, 0, width}};
  cells.assign(sizes.size(), {});
  for (size_t index : order) {
    const int w = sizes[index].width + 2 * padding, h = sizes[index].height + 2 * padding;
    int bestY = height + 1, bestX = 0;
    size_t bestSegment = skyline.size();
    for (size_t i = 0; i < skyline.size(); ++i) {
      const int x = skyline[i].x;
      if (x + w > width) break;
      // The cell rests on the highest segment it spans.
      int y = 0;
      for (size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j) y = std::max(y, skyline[j].y);
      if (y + h <= height && y < bestY) {
        bestY = y;
        bestX = x;
        bestSegment = i;
      }
    }
    if (bestSegment == skyline.size()) return false;
    cells[index] = {bestX + padding, bestY + padding, sizes[index].width, sizes[index].height};
    // Raise the skyline under the new cell: one segment for it, then what is left of the ones it covered.
    std::vector<Segment> next(skyline.begin(), skyline.begin() + static_cast<std::ptrdiff_t>(bestSegment));
    next.push_back({bestX, bestY + h, w});
    const int end = bestX + w;
    for (size_t j = bestSegment; j < skyline.size(); ++j) {
      const int segEnd = skyline[j].x + skyline[j].width;
      if (segEnd <= end) continue;
      const int start = std::max(skyline[j].x, end);
      next.push_back({start, skyline[j].y, segEnd - start});
    }
    // Merge neighbours of equal height so the skyline stays short.
    skyline.clear();
    for (const Segment& s : next) {
      if (!skyline.empty() && skyline.back().y == s.y) {
        skyline.back().width += s.width;
      } else {
        skyline.push_back(s);
      }
    }
  }
  return true;
}

}  // namespace

std::optional<AtlasLayout> AtlasPacker::Pack(const std::vector<AtlasSize>& sizes, const std::vector<std::string>& names,
                                             int padding, int minSize, int maxSize, std::string& error) {
  auto nameOf = [&](size_t i) { return i < names.size() ? names[i] : "#" + std::to_string(i); };
  for (size_t i = 0; i < sizes.size(); ++i) {
    const AtlasSize& s = sizes[i];
    if (s.width <= 0 || s.height <= 0) {
      error = "sprite " + nameOf(i) + " is empty";
      return std::nullopt;
    }
    if (s.width + 2 * padding > maxSize || s.height + 2 * padding > maxSize) {
      error = "sprite " + nameOf(i) + " (" + std::to_string(s.width) + "x" + std::to_string(s.height) +
              ") does not fit an atlas of " + std::to_string(maxSize) + "x" + std::to_string(maxSize) +
              " with its padding";
      return std::nullopt;
    }
  }
  AtlasLayout layout;
  std::vector<std::pair<int, int>> shapes;  // in order of area: 64x64, 128x64, 128x128, 256x128, ...
  for (int side = std::max(1, minSize); side <= maxSize; side *= 2) {
    shapes.push_back({side, side});
    if (side * 2 <= maxSize) shapes.push_back({side * 2, side});
  }
  for (const auto& [width, height] : shapes) {
    if (TryPack(sizes, padding, width, height, layout.cells)) {
      layout.width = width;
      layout.height = height;
      return layout;
    }
  }
  error = "the " + std::to_string(sizes.size()) + " sprites do not fit together in an atlas of " +
          std::to_string(maxSize) + "x" + std::to_string(maxSize);
  return std::nullopt;
}

}  // namespace bundler
