/*
 * Turns flat triangles into pieces scattered in depth. CutPieces measures the whole picture once,
 * then passes each triangle's corners through the midpoint step, which returns the centre and
 * rewrites the corners in place. One generator serves the whole loop, so the order of the
 * triangles decides which depth each piece gets.
 */
#include "game/bake/PieceCut.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace baker {

float DisplacementRange(const BakedPicture& picture) {
  if (picture.tris.empty()) return 0.f;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto& t : picture.tris) {
    for (const glm::vec2& p : {t.a, t.b, t.c}) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  const glm::vec2 size = hi - lo;
  return (size.x + size.y) * 0.5f;
}

glm::vec3 CalculateMiddlePointPosition(std::array<glm::vec3, 3>& points, float displacementRange, Pcg32& rng) {
  const glm::vec3 c = (points[0] + points[1] + points[2]) / 3.f;
  // Done before the depth is added, so corners of a flat triangle keep z = 0 and adding the
  // centre's x and y restores them.
  for (glm::vec3& p : points) p -= c;
  const float floor = displacementRange / 5.f;
  // With a range of 10 the floor is 2: a centre 3 away from the origin gets m = 7, one 9 away gets
  // 2 instead of 1.
  const float m = std::max(displacementRange - glm::length(c), floor);
  const float depth = rng.Range(-m, m);
  return c + glm::vec3(0.f, 0.f, 1.f) * depth;
}

std::vector<BakedPiece> CutPieces(const BakedPicture& picture, uint64_t seed) {
  // A stream of its own so changing the sampler's use of the seed leaves the depths alone.
  Pcg32 rng(seed, 0x2545f4914f6cdd1dull);
  const float range = DisplacementRange(picture);
  std::vector<BakedPiece> pieces;
  pieces.reserve(picture.tris.size());
  for (const auto& t : picture.tris) {
    std::array<glm::vec3, 3> pts{glm::vec3(t.a, 0.f), glm::vec3(t.b, 0.f), glm::vec3(t.c, 0.f)};
    BakedPiece piece{};
    piece.centre = CalculateMiddlePointPosition(pts, range, rng);
    std::copy(pts.begin(), pts.end(), piece.v);
    std::copy_n(t.rgba, 4, piece.rgba);
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace baker
