#pragma once
// Keeps a piece facing as authored whatever the puzzle's turn, rolling it about the view axis by the puzzle's
// roll angle: the pieces' positions turn with the puzzle, their faces do not.
#include "engine/core/Component.h"

namespace Vantora {

class Shardgram;

class PuzzlePieceRotation : public engine::Component {
 public:
  engine::Ref<Shardgram> PPuzzle;
  engine::Vec3 InitialEulerAngles{0, 0, 0};
  REFLECT(PuzzlePieceRotation, PPuzzle, InitialEulerAngles)

  void Init(Shardgram* PPToSet);
  void OnUpdate() override;
};

}  // namespace Vantora
