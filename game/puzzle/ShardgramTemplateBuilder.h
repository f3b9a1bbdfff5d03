#pragma once
// Builds a puzzle object template in code from a flat picture: the root with Shardgram, DragAndRotate and a
// sphere collider; "Pieces" (one piece per triangle, vertices relative to the piece centre, the centre in
// the picture plane); "Picture" (the whole picture for the effects, inactive). The same structure the
// content pipeline writes into bundles; used where no bundle is at hand (tests, benchmarks, synthetic puzzles).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "game/content/PuzzleConfiguration.h"

namespace Vantora {

struct PictureTriangle {
  engine::Vec3 a, b, c;  // in the picture plane (z = 0)
  engine::Color color;
};

class ShardgramTemplateBuilder {
 public:
  // `name` names the root ("<puzzleUID>_Obj" by the bundle convention).
  static std::unique_ptr<engine::GameObject> Build(const std::string& name, const std::vector<PictureTriangle>& picture,
                                                   const ShardgramTypeDefs::Puzzles::PuzzleConfiguration& config);
  // A grid of `count` small triangles in a unit square with a colour gradient, for load tests.
  static std::vector<PictureTriangle> SyntheticPicture(int count);
};

}  // namespace Vantora
