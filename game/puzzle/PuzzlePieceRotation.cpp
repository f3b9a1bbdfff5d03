#include "game/puzzle/PuzzlePieceRotation.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

void PuzzlePieceRotation::Init(Shardgram* PPToSet) {
  PPuzzle = PPToSet;
  InitialEulerAngles = GetTransform().EulerAngles();
  if (!PPToSet) engine::Log::Error(GetGameObject().Name() + " [ERROR] Shardgram parent object is not set!");
  if (engine::World* world = GetWorld()) {
    poses_ = &engine::PoseStore::Of(*world);
    pose_ = poses_->Join(GetTransform());
  }
}

void PuzzlePieceRotation::OnUpdate() {
  const Shardgram* puzzle = PPuzzle.Get();
  const float roll = puzzle ? puzzle->PPuzzlePieceRollAngle() : 0.f;
  InitialEulerAngles.z = roll;
  const engine::Vec2 xy(InitialEulerAngles.x, InitialEulerAngles.y);
  if (!cached_ || xy != cachedXY_) {
    cachedXY_ = xy;
    cachedYX_ = engine::EulerToQuat({xy.x, xy.y, 0});
  }
  if (!cached_ || roll != cachedRoll_) {
    cachedRoll_ = roll;
    const float half = roll * engine::kDeg2Rad * 0.5f;  // about Z alone: one sine and cosine, not three
    cachedZ_ = engine::Quat(std::cos(half), 0, 0, std::sin(half));
  }
  cached_ = true;
  // A piece that left the store (it was given a child) or never joined turns through its transform.
  if (poses_ && poses_->Valid(pose_)) {
    poses_->SetRotation(pose_, cachedYX_ * cachedZ_);
  } else {
    GetTransform().SetRotation(cachedYX_ * cachedZ_);
  }
}

}  // namespace Vantora
