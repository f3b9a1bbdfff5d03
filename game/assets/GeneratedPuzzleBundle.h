#pragma once
// A pack of one puzzle made on the spot from a piece count, for measuring frames at sizes no content puzzle has
// (`--puzzle generated/2000`): a square picture of that many triangles in a grid of colours, cut into pieces and
// pushed apart in depth as the baker cuts a picture, with the packaged puzzle configuration.
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Reflect.h"
#include "game/bake/BakedFile.h"

namespace Vantora {

class GeneratedPuzzleBundle {
 public:
  static constexpr const char* PACK_UID = "generated";
  static constexpr int MAX_PIECES = 100000;

  // The bundle "generated" with the puzzle `puzzleUID`, a piece count from 1 to MAX_PIECES; null (logged) for
  // anything else.
  static std::shared_ptr<engine::AssetBundle> Build(const std::string& puzzleUID, const engine::Json& configuration);
  // The picture of `pieces` triangles (1 to MAX_PIECES), the same every time.
  static baker::BakedFile Picture(int pieces);
};

}  // namespace Vantora
