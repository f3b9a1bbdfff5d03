/*
 * Resizes and pads RGBA pictures, each time into a new image that leaves the source untouched.
 */
#include "game/bake/RgbaImage.h"

#include <algorithm>
#include <cmath>

namespace baker {

Image ResizeBilinear(const Image& src, int width, int height) {
  Image out(width, height);
  if (src.Empty() || width <= 0 || height <= 0) return out;
  const float sx = static_cast<float>(src.width) / width;
  const float sy = static_cast<float>(src.height) / height;
  for (int y = 0; y < height; ++y) {
    // Maps pixel centres, not corners: going from height 4 to 2, row 0 samples at 0.5, midway
    // between source rows 0 and 1. The clamp keeps samples near the border inside the source when
    // enlarging.
    const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.f, static_cast<float>(src.height - 1));
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, src.height - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.f, static_cast<float>(src.width - 1));
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, src.width - 1);
      const float tx = fx - x0;
      const uint8_t* p[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
      const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // Colour is weighted by alpha so that see-through pixels don't tint the result: halfway
        // between opaque red and transparent black comes out as full red at alpha 128, not dark
        // red.
        const float a = p[k][3] * w[k];
        acc[0] += p[k][0] * a;
        acc[1] += p[k][1] * a;
        acc[2] += p[k][2] * a;
        acc[3] += a;
      }
      uint8_t* o = out.At(x, y);
      // With no alpha there is nothing to divide by, so the colour bytes stay as the new image had
      // them.
      if (acc[3] > 0.f) {
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::clamp(acc[c] / acc[3], 0.f, 255.f) + 0.5f);
      }
      o[3] = static_cast<uint8_t>(std::clamp(acc[3], 0.f, 255.f) + 0.5f);
    }
  }
  return out;
}

Image Pad(const Image& src, int pad) {
  Image out(src.width + 2 * pad, src.height + 2 * pad);
  for (int y = 0; y < src.height; ++y) {
    // Copies a whole row at once; source pixel (0, 0) lands at (pad, pad), and the border is not
    // written here.
    std::copy_n(src.At(0, y), static_cast<size_t>(src.width) * 4, out.At(pad, y + pad));
  }
  return out;
}

}  // namespace baker
