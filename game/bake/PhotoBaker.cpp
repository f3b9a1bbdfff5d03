/*
 * Frames a photo as an opaque square and bakes it with settings chosen by difficulty. The crop is
 * worked out in source pixels, copied, shrunk and laid on white before the bake sees it. Baking
 * takes the prepared image as it is, so preparation has to come first.
 */
#include "game/bake/PhotoBaker.h"

#include <algorithm>
#include <cmath>

#include "game/bake/AreaShrink.h"
#include "game/bake/MakeBakedFile.h"

namespace baker {

CropRect CropRectFor(int width, int height, const PhotoCrop& crop) {
  CropRect r;
  if (width <= 0 || height <= 0) return r;
  const float zoom = std::clamp(std::isfinite(crop.zoom) ? crop.zoom : 1.f, 1.f, 4.f);
  r.size = std::max(1, static_cast<int>(std::lround(std::min(width, height) / zoom)));
  const float cx = std::isfinite(crop.centreX) ? crop.centreX : 0.5f;
  const float cy = std::isfinite(crop.centreY) ? crop.centreY : 0.5f;
  // A 400x300 picture at zoom 2 gives size 150; a centre at 0.9 asks for x = 360 - 75 = 285, which
  // the clamp pulls back to 250.
  const long x = std::lround(cx * width - r.size * 0.5f), y = std::lround(cy * height - r.size * 0.5f);
  r.x = static_cast<int>(std::clamp<long>(x, 0, width - r.size));
  r.y = static_cast<int>(std::clamp<long>(y, 0, height - r.size));
  return r;
}

bool HasVisiblePixels(const Image& image) {
  for (size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] >= 128) return true;
  }
  return false;
}

Image PreparePhoto(const Image& picture, const PhotoCrop& crop, int workSide) {
  const CropRect r = CropRectFor(picture.width, picture.height, crop);
  if (r.size == 0) return {};
  Image square(r.size, r.size);
  for (int y = 0; y < r.size; ++y) {
    std::copy_n(picture.At(r.x, r.y + y), static_cast<size_t>(r.size) * 4, square.At(0, y));
  }
  Image out = ShrinkToFit(square, std::max(16, workSide));
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    // Blends over white with rounding: black at alpha 128 becomes (0 + 255 * 127 + 127) / 255 =
    // 127, and alpha 255 leaves the colour as it was.
    const uint32_t a = out.rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      out.rgba[i + c] = static_cast<uint8_t>((out.rgba[i + c] * a + 255 * (255 - a) + 127) / 255);
    out.rgba[i + 3] = 255;
  }
  return out;
}

BakeOptions PhotoBakeOptions(int difficulty, uint64_t seed) {
  BakeOptions o;
  // An out-of-range difficulty takes the nearest end: -1 gives 160 triangles, 7 gives 560.
  o.targetTriangles = kPhotoTriangles[std::clamp(difficulty, 0, kPhotoDifficulties - 1)];
  o.seed = seed;
  o.workSize = kPhotoWorkSide;
  // Photos carry their detail in edges (eyes, outlines); flat sky needs few points.
  o.edgeShare = 0.75f;
  // A photo's gradients have no one dominant colour; the mean keeps a triangle true to what it covers.
  o.dominantColour = false;
  o.facetShade = 0.03f;
  return o;
}

BakedFile BakePhoto(const Image& prepared, int difficulty, uint64_t seed, const std::string& uid) {
  return MakeBakedFile(prepared, PhotoBakeOptions(difficulty, seed), uid, "photo", "");
}

uint64_t SeedForBytes(const uint8_t* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  // Zero is replaced by 1, so callers never get a zero seed.
  return h == 0 ? 1 : h;
}

}  // namespace baker
