/*
 * Decides when a content record counts as empty, treating a null pointer and a record of zero
 * values alike.
 */
#include "game/content/Constants.h"

namespace Vantora {

bool Constants::IsNull(const CommonTypes::FloatTriple* data) {
  return data == nullptr || (data->x == 0.f && data->y == 0.f && data->z == 0.f);
}

bool Constants::IsNull(const ShardgramTypeDefs::Puzzles::PuzzleSetup* data) {
  using namespace ShardgramTypeDefs::Puzzles;
  // A magicNumber of 0 with volume SPHERE is not empty, as all three fields must match.
  return data == nullptr ||
         (data->magicNumber == 0.f && data->polygonDisplacementRange == PolygonDisplacementRange::AVERAGE &&
          data->polygonDisplacementVolume == PolygonDisplacementVolume::CUBE);
}

}  // namespace Vantora
