/*
 * Scatters puzzle pieces in depth: a piece keeps its x and y and gets a random z. OnStart takes
 * the picture mesh and the volume and range settings from the Shardgram component, then moves the
 * pieces one by one. GetNewMiddlePoint derives a displacement from the mesh bounds, and the volume
 * setting decides how much of it applies at that position. CalculateMiddlePointPosition does the
 * same for the centre of a triangle, with DisplacementRangeConst and DisplacementVolumeConst as
 * its settings.
 */
#include "game/puzzle/CustomPuzzleSetup.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/puzzle/MeshEffectChanger.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

namespace {
const engine::Vec3 kForward{0, 0, 1};
}  // namespace

// Uses the width and height of the bounds: for a 4 by 2 mesh, AVERAGE gives 3, MIN gives 2 and MAX
// gives 3. An unknown value is logged and falls back to the length of the full size vector.
float CustomPuzzleSetup::GetDisplacementRange(const engine::Mesh& mesh, Range range) {
  const engine::Vec3 size = mesh.GetBounds().Size();
  switch (range) {
    case Range::AVERAGE:
      return (size.x + size.y) * 0.5f;
    case Range::MIN:
      return std::min(size.x, size.y);
    case Range::MAX:
      return std::max(size.x, size.y) * 0.75f;
  }
  engine::Log::Error("[ERROR] DisplacementRange = " + std::to_string(static_cast<int>(range)) + " !?!?! ");
  return glm::length(size);
}

// CUBE ignores the point. SPHERE lets the depth shrink with distance from the origin, and
// SPHERE_INVERSE lets it grow. With displacement 10 and a point 4 away, SPHERE draws from -6 to 6
// and SPHERE_INVERSE from -4 to 4.
float CustomPuzzleSetup::GetActualDisplacementForPoint(float displacement, const engine::Vec3& point, Volume volume) {
  const float floor = displacement / 5.f;
  float m = 0;
  switch (volume) {
    case Volume::CUBE:
      return engine::Random::Range(-displacement, displacement);
    case Volume::SPHERE:
      m = displacement - glm::length(point);
      break;
    case Volume::SPHERE_INVERSE:
      m = glm::length(point);
      break;
    default: {
      const float d = engine::Random::Range(-displacement, displacement);
      engine::Log::Error("[ERROR] DisplacementVolume = " + std::to_string(static_cast<int>(volume)) + " !?!?! ");
      return d;
    }
  }
  // Keeps a minimum spread of a fifth of the displacement, and also catches a negative m from
  // SPHERE when the point lies farther out than the displacement. With displacement 10 and a point
  // 12 away, m goes from -2 to 2.
  if (m < floor) m = floor;
  return engine::Random::Range(-m, m);
}

engine::Vec3 CustomPuzzleSetup::GetNewMiddlePoint(const engine::Vec3& pos, const engine::Mesh& mesh, Volume volume,
                                                  Range range) {
  const float displacement = GetDisplacementRange(mesh, range);
  // The old z is dropped, so it affects neither the distance nor the result.
  const engine::Vec3 inPlane{pos.x, pos.y, 0.f};
  const float d = GetActualDisplacementForPoint(displacement, inPlane, volume);
  return inPlane + kForward * d;
}

engine::Vec3 CustomPuzzleSetup::CalculateMiddlePointPosition(std::vector<engine::Vec3>& inPoints,
                                                             const engine::Mesh& mesh) {
  const engine::Vec3 c = (inPoints[0] + inPoints[1] + inPoints[2]) / 3.f;
  // Changes the caller's points: the first three become relative to the centre before its depth
  // shift. inPoints must hold at least three.
  for (size_t i = 0; i < 3; ++i) inPoints[i] -= c;
  const float displacement = GetDisplacementRange(mesh, DisplacementRangeConst);
  const float d = GetActualDisplacementForPoint(displacement, c, DisplacementVolumeConst);
  return c + kForward * d;
}

void CustomPuzzleSetup::OnStart() {
  Shardgram* puzzle = GetComponent<Shardgram>();
  if (!puzzle) return;
  const auto& setup = puzzle->Configuration.puzzleSetup;
  MeshEffectChanger* effects = puzzle->MeshEffectChanger.Get();
  const engine::MeshFilter* filter = effects ? effects->MeshFilter.Get() : nullptr;
  if (!setup || !filter || !filter->mesh) {
    engine::Log::Error("CustomPuzzleSetup: no picture mesh to scatter against", GetGameObject().Name());
    return;
  }
  engine::Transform& root = GetTransform();
  if (root.ChildCount() == 0) return;
  // The pieces are expected under the root's first child; other children of the root are left
  // alone.
  engine::Transform* pieces = root.Child(0);
  for (size_t i = 0; i < pieces->ChildCount(); ++i) {
    engine::Transform* piece = pieces->Child(i);
    piece->SetLocalPosition(GetNewMiddlePoint(piece->LocalPosition(), *filter->mesh, setup->polygonDisplacementVolume,
                                              setup->polygonDisplacementRange));
  }
}

}  // namespace Vantora
