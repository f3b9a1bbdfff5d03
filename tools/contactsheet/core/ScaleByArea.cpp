/*
 * Resizes in two passes, one per axis. Taps lists the source pixels and weights behind each output
 * position of a line, and ScaleByArea applies one such list across into a float buffer, then
 * another down into the result. Colour is multiplied by alpha in the first pass and divided by the
 * summed alpha after the second.
 */
#include "tools/contactsheet/core/ScaleByArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace contactsheet {
namespace {

struct Tap {
  int index;
  float weight;
};

// For each of `to` output pixels, the source pixels of a line of `from` it covers and how much of each.
std::vector<std::vector<Tap>> Taps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
  // Source pixels per output pixel. Scaling 5 to 2 gives 2.5, so output 0 takes pixels 0 and 1 at
  // 0.4 each and pixel 2 at 0.2; the weights of one output pixel add up to 1.
  const double step = static_cast<double>(from) / to;
  for (int o = 0; o < to; ++o) {
    const double begin = o * step, end = (o + 1) * step;
    const int first = static_cast<int>(std::floor(begin));
    const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
    for (int s = first; s <= last; ++s) {
      const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      if (overlap > 0) taps[static_cast<size_t>(o)].push_back({s, static_cast<float>(overlap / step)});
    }
  }
  return taps;
}

}  // namespace

Picture ScaleByArea(const Picture& source, int width, int height) {
  Picture out(std::max(width, 0), std::max(height, 0));
  if (source.Empty() || out.Empty()) return out;
  const auto across = Taps(source.width, out.width), down = Taps(source.height, out.height);

  // Across first, into premultiplied floats (out.width x source.height).
  std::vector<float> mid(static_cast<size_t>(out.width) * source.height * 4, 0.f);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float* m = &mid[(static_cast<size_t>(y) * out.width + x) * 4];
      for (const Tap& t : across[static_cast<size_t>(x)]) {
        const uint8_t* p = source.At(t.index, y);
        const float a = p[3] * t.weight;
        m[0] += p[0] * a;
        m[1] += p[1] * a;
        m[2] += p[2] * a;
        m[3] += a;
      }
    }
  }
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (const Tap& t : down[static_cast<size_t>(y)]) {
        const float* m = &mid[(static_cast<size_t>(t.index) * out.width + x) * 4];
        for (int k = 0; k < 4; ++k) acc[k] += m[k] * t.weight;
      }
      uint8_t* o = out.At(x, y);
      // Dividing by the summed alpha undoes the premultiplying. At zero alpha there is nothing to
      // divide by, and the colour bytes stay as Picture made them.
      if (acc[3] > 0.f) {
        for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::clamp(acc[k] / acc[3], 0.f, 255.f) + 0.5f);
      }
      o[3] = static_cast<uint8_t>(std::clamp(acc[3], 0.f, 255.f) + 0.5f);
    }
  }
  return out;
}

FitSize FitInside(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {1, 1};
  // The tighter side decides: 1920x1080 in 320x640 scales by 1/6 to 320x180. The clamp below lifts
  // a side that rounds to 0 back to 1, as with 8000x10 in the same box (10 * 0.04 = 0.4).
  const double scale = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
  return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, boxWidth),
          std::clamp(static_cast<int>(std::lround(height * scale)), 1, boxHeight)};
}

}  // namespace contactsheet
