/*
 * Scales a picture down in one pass over its rows, summing source pixels into one row of output
 * cells at a time and then dividing.
 */
#include "game/bake/AreaShrink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace baker {

Image ShrinkToFit(const Image& src, int maxSide) {
  if (src.Empty() || maxSide <= 0 || std::max(src.width, src.height) <= maxSide) return src;
  const double scale = static_cast<double>(maxSide) / std::max(src.width, src.height);
  const int w = std::max(1, static_cast<int>(std::lround(src.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(src.height * scale)));
  Image out(w, h);
  // Integer cell bounds: source column x goes to output column x * w / width, every source pixel once.
  std::vector<int> colOf(static_cast<size_t>(src.width));
  // Going from 1000 to 300 columns, x = 3 gives 900 / 1000 = 0 and x = 4 gives 1, so columns 0-3
  // share the first cell. The 64-bit product keeps wide pictures from overflowing.
  for (int x = 0; x < src.width; ++x) colOf[x] = static_cast<int>(static_cast<int64_t>(x) * w / src.width);
  std::vector<uint64_t> acc(static_cast<size_t>(w) * 4);
  std::vector<uint32_t> count(static_cast<size_t>(w));
  int sy = 0;
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    std::fill(count.begin(), count.end(), 0);
    // `sy` carries on from the previous output row. As h never exceeds the source height, each
    // output row gets at least one source row.
    for (; sy < src.height && static_cast<int64_t>(sy) * h / src.height == y; ++sy) {
      const uint8_t* row = src.At(0, sy);
      for (int x = 0; x < src.width; ++x) {
        const uint8_t* p = row + static_cast<size_t>(x) * 4;
        uint64_t* a = &acc[static_cast<size_t>(colOf[x]) * 4];
        a[0] += static_cast<uint32_t>(p[0]) * p[3];
        a[1] += static_cast<uint32_t>(p[1]) * p[3];
        a[2] += static_cast<uint32_t>(p[2]) * p[3];
        a[3] += p[3];
        ++count[colOf[x]];
      }
    }
    for (int x = 0; x < w; ++x) {
      const uint64_t* a = &acc[static_cast<size_t>(x) * 4];
      uint8_t* o = out.At(x, y);
      const uint32_t n = std::max<uint32_t>(count[x], 1);
      // Dividing by the alpha sum undoes the weighting: red 200 at alpha 255 beside a fully
      // transparent pixel gives 51000 / 255 = 200, with alpha (255 + 1) / 2 = 128.
      if (a[3] > 0) {
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((a[c] + a[3] / 2) / a[3]);
      }
      o[3] = static_cast<uint8_t>((a[3] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace baker
