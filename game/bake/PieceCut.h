#pragma once
// Cuts a baked picture into one piece per triangle: a centre pushed along the viewing axis by a random
// depth, and the triangle's vertices relative to that centre's position in the picture plane.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "game/bake/BakedPicture.h"
#include "game/bake/Pcg32.h"

namespace baker {

struct BakedPiece {
  glm::vec3 centre;
  glm::vec3 v[3];
  uint8_t rgba[4];
};

// The largest depth a piece may get: the mean of the picture's bounding-box width and height.
float DisplacementRange(const BakedPicture& picture);

// Centre c of the first three points, which become relative to c; returns c pushed along +z by a depth
// drawn in [-m, m], m = range - |c| but never below range / 5 (central pieces travel furthest).
glm::vec3 CalculateMiddlePointPosition(std::array<glm::vec3, 3>& points, float displacementRange, Pcg32& rng);

// Pieces in triangle order; the depths come from `seed` so a bake is repeatable.
std::vector<BakedPiece> CutPieces(const BakedPicture& picture, uint64_t seed);

}  // namespace baker
