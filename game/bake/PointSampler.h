#pragma once
// Picks the vertices of the low-poly picture: points along the silhouette, more points where colour
// changes fast, fewer in flat areas, never two closer than the local spacing allows.
#include <glm/vec2.hpp>
#include <vector>

#include "game/bake/BakeOptions.h"
#include "game/bake/BakedPicture.h"
#include "game/bake/RgbaImage.h"

namespace baker {

// Per-pixel data the sampler reuses across tries with different spacings.
struct SamplingField {
  int width = 0;
  int height = 0;
  std::vector<float> importance;  // 0..1, edge strength
  std::vector<uint8_t> mask;      // 1 where alpha >= threshold
  std::vector<int> outline;       // pixel indices of mask pixels next to background or the border
  std::vector<int> foreground;    // pixel indices of mask pixels
  std::vector<double> cdf;        // running sum of importance over `foreground`
};

SamplingField BuildSamplingField(const Image& image, const BakeOptions& options);

// `spacing` is the distance between points in flat areas, in pixels; strong edges allow a third of it.
std::vector<glm::vec2> SamplePoints(const SamplingField& field, float spacing, const BakeOptions& options);

}  // namespace baker
