#pragma once
// A picture turned into flat-coloured triangles: the baker's result before it is cut into pieces.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace baker {

struct BakedPicture {
  // Size of the source image in pixels.
  int width = 0;
  int height = 0;
  // Coordinates are y up, centred on the kept triangles, the larger side spanning [-0.5, 0.5].
  // Every triangle is counter-clockwise seen from +z.
  struct Tri {
    glm::vec2 a, b, c;
    uint8_t rgba[4];
  };
  std::vector<Tri> tris;
};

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
};

}  // namespace baker
