/*
 * Derives a two-point path from the copy's own position and runs move, turn and growth over one
 * shared duration and ease, so they end together.
 */
#include "game/flow/FlyingCopyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace Vantora {

std::vector<engine::Vec3> FlyingCopyAnimation::Waypoints(const engine::Vec2& start) {
  // The first point swings outwards by a third: a start of (300, -600) gives (400, -300), then (0,
  // 0).
  return {{start.x + start.x / 3.f, start.y * 0.5f, DEPTH}, {0.f, 0.f, DEPTH}};
}

void FlyingCopyAnimation::Start(engine::TweenSystem& tweens, engine::Transform& copy,
                                std::function<void()> hideNumber) {
  const engine::Vec3 at = copy.LocalPosition();
  copy.SetLocalPosition({at.x, at.y, DEPTH});
  tweens.LocalPathTo(copy, Waypoints({at.x, at.y}), DURATION, PATH_SUBDIVISIONS).SetEase(engine::EaseType::OutQuart);
  tweens.LocalRotateTo(copy, engine::Vec3(0.f, END_YAW, 0.f), DURATION).SetEase(engine::EaseType::OutQuart);
  tweens.ScaleTo(copy, END_SCALE, DURATION).SetEase(engine::EaseType::OutQuart);
  if (hideNumber) tweens.DelayedCall(HIDE_NUMBER_AFTER, std::move(hideNumber), &copy.Owner());
}

}  // namespace Vantora
