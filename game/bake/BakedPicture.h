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

}  // namespace baker
