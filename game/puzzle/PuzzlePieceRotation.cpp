#include "game/puzzle/PuzzlePieceRotation.h"

#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

void PuzzlePieceRotation::Init(Shardgram* PPToSet) {
  PPuzzle = PPToSet;
  InitialEulerAngles = GetTransform().EulerAngles();
  if (!PPToSet) engine::Log::Error(GetGameObject().Name() + " [ERROR] Shardgram parent object is not set!");
}

void PuzzlePieceRotation::OnUpdate() {
  const Shardgram* puzzle = PPuzzle.Get();
  const float roll = puzzle ? puzzle->PPuzzlePieceRollAngle() : 0.f;
  InitialEulerAngles.z = roll;
  GetTransform().SetRotation(engine::EulerToQuat(InitialEulerAngles));
}

}  // namespace Vantora
