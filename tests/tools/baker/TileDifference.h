#pragma once
// How alike two baked pictures look at gallery-tile size: both drawn at 110 px on white, averaged down to
// 22 x 22, then the mean colour difference per pixel in 0..1 (0: the same tile).
#include <algorithm>
#include <cstdlib>

#include "game/bake/BakedPicture.h"
#include "game/bake/RgbaImage.h"
#include "game/bake/TriangleRaster.h"

namespace baker::testing {

inline constexpr int kTile = 110;
inline constexpr int kDifferenceGrid = 22;

inline Image Tile(const BakedPicture& picture) {
  Image tile(kTile, kTile);
  std::fill(tile.rgba.begin(), tile.rgba.end(), uint8_t{255});
  DrawPicture(tile, picture, 0, 0, kTile);
  return tile;
}

// Share of the tile the picture covers (pixels that are not the white ground).
inline double Coverage(const Image& tile) {
  size_t covered = 0;
  for (int y = 0; y < tile.height; ++y) {
    for (int x = 0; x < tile.width; ++x) {
      const uint8_t* p = tile.At(x, y);
      covered += (p[0] < 250 || p[1] < 250 || p[2] < 250);
    }
  }
  return static_cast<double>(covered) / (static_cast<double>(tile.width) * tile.height);
}

inline double TileDifference(const Image& a, const Image& b) {
  const int f = kTile / kDifferenceGrid;
  double sum = 0;
  for (int gy = 0; gy < kDifferenceGrid; ++gy) {
    for (int gx = 0; gx < kDifferenceGrid; ++gx) {
      int d[3] = {0, 0, 0};
      for (int y = gy * f; y < (gy + 1) * f; ++y) {
        for (int x = gx * f; x < (gx + 1) * f; ++x) {
          for (int k = 0; k < 3; ++k) d[k] += a.At(x, y)[k] - b.At(x, y)[k];
        }
      }
      sum += (std::abs(d[0]) + std::abs(d[1]) + std::abs(d[2])) / (3.0 * 255.0 * f * f);
    }
  }
  return sum / (kDifferenceGrid * kDifferenceGrid);
}

}  // namespace baker::testing
