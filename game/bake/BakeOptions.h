#pragma once
// Knobs of the picture-to-triangles bake.
#include <cstdint>
#include <functional>

namespace baker {

struct BakeOptions {
  int targetTriangles = 350;
  uint64_t seed = 1;
  // Pixels with alpha below this are background; a triangle is kept when at least
  // `minCoverage` of it is foreground.
  uint8_t alphaThreshold = 128;
  float minCoverage = 0.5f;
  // The source is resampled so its larger side has this many pixels before sampling.
  int workSize = 512;
  // Share of the point budget drawn by edge strength (the rest is spread evenly); 0..1.
  float edgeShare = 0.6f;
  // Colour a triangle by its most common colour rather than the mean of everything under it.
  bool dominantColour = true;
  // Each triangle's brightness is nudged by up to this share, so flat areas still read as facets.
  float facetShade = 0.05f;
  // Told how far the bake is (0..1), on the baking thread; may be empty.
  std::function<void(float)> onProgress;
};

}  // namespace baker
