#pragma once
// Keeps a piece facing as authored whatever the puzzle's turn, rolling it about the view axis by the puzzle's
// roll angle: the pieces' positions turn with the puzzle, their faces do not. The piece's placement lives in
// the world's pose store from Init on, so the rotation written every frame goes to one packed slot, which
// the render walk reads in order.
#include "engine/core/Component.h"
#include "engine/core/PoseStore.h"

namespace Vantora {

class Shardgram;

class PuzzlePieceRotation : public engine::Component {
 public:
  engine::Ref<Shardgram> PPuzzle;
  engine::Vec3 InitialEulerAngles{0, 0, 0};
  REFLECT(PuzzlePieceRotation, PPuzzle, InitialEulerAngles)

  void Init(Shardgram* PPToSet);
  void OnUpdate() override;

 private:
  // The turn about Y then X changes only with the authored angles and the roll rarely: thousands of pieces
  // set their rotation every frame, so neither is worked out again while it stays the same.
  engine::Vec2 cachedXY_{0, 0};
  engine::Quat cachedYX_{1, 0, 0, 0};
  float cachedRoll_ = 0;
  engine::Quat cachedZ_{1, 0, 0, 0};
  bool cached_ = false;
  engine::PoseStore* poses_ = nullptr;
  engine::PoseHandle pose_;
};

}  // namespace Vantora
