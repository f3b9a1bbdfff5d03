#pragma once
// Pushes a puzzle's pieces apart along the view axis (local Z) once, on its first frame, following the
// puzzle's scatter settings. Only the depth of a piece changes; its place in the picture plane stays.
// The depth rule is also offered for cutting a picture into one-triangle pieces.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "game/content/PolygonDisplacementRange.h"
#include "game/content/PolygonDisplacementVolume.h"

namespace Vantora {

class CustomPuzzleSetup : public engine::Component {
 public:
  using Volume = ShardgramTypeDefs::Puzzles::PolygonDisplacementVolume;
  using Range = ShardgramTypeDefs::Puzzles::PolygonDisplacementRange;
  static constexpr Volume DisplacementVolumeConst = Volume::SPHERE;
  static constexpr Range DisplacementRangeConst = Range::AVERAGE;

  REFLECT(CustomPuzzleSetup)

  // (pos.x, pos.y, random depth); the previous depth is dropped.
  static engine::Vec3 GetNewMiddlePoint(const engine::Vec3& pos, const engine::Mesh& processedMesh, Volume volume,
                                        Range range);
  // Centre of the first three points, which become relative to it; returns the centre pushed to a random depth.
  static engine::Vec3 CalculateMiddlePointPosition(std::vector<engine::Vec3>& inPoints,
                                                   const engine::Mesh& processedMesh);
  // The largest depth, from the mesh's size in X and Y.
  static float GetDisplacementRange(const engine::Mesh& processedMesh, Range range);
  // A random depth for a piece centred at `point`.
  static float GetActualDisplacementForPoint(float displacement, const engine::Vec3& point, Volume volume);

  void OnStart() override;
};

}  // namespace Vantora
