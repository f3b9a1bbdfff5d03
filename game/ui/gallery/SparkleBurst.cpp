/*
 * Poses the sparkles purely from the elapsed share of the duration, so nothing is stored per
 * sparkle. Enabling resets the clock and applies the first pose; updates advance it, and once the
 * duration is reached the last pose is applied and the owner is deactivated, which lets the next
 * enable replay the burst.
 */
#include "game/ui/gallery/SparkleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

SparkleBurst::Pose SparkleBurst::PoseAt(int i, int count, float t) const {
  t = std::clamp(t, 0.f, 1.f);
  // With 4 sparkles and startAngle 90 the spokes stand at 90, 180, 270 and 360 degrees; max keeps
  // a zero count from dividing by zero.
  const float angle = (startAngle + 360.f * static_cast<float>(i) / static_cast<float>(std::max(count, 1))) *
                      std::numbers::pi_v<float> / 180.f;
  // Quick out, slow settle; alternate spokes go a little less far so the ring does not look stamped.
  const float travel = 1.f - std::pow(1.f - t, 3.f);
  const float reach = radius * (i % 2 == 0 ? 1.f : 0.7f) * travel;
  Pose pose;
  pose.x = std::cos(angle) * reach;
  pose.y = std::sin(angle) * reach;
  // Half-way travel is 0.875, so with radius 150 an even spoke is 131.25 out, at full peakScale
  // and alpha 0.75.
  pose.scale = peakScale * std::sin(std::numbers::pi_v<float> * t);
  pose.alpha = 1.f - t * t;
  return pose;
}

void SparkleBurst::Apply(float t) {
  engine::Transform& self = Owner()->GetTransform();
  const int count = static_cast<int>(self.ChildCount());
  for (int i = 0; i < count; ++i) {
    engine::GameObject& child = self.Child(static_cast<size_t>(i))->Owner();
    const Pose pose = PoseAt(i, count, t);
    if (auto* rect = child.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({pose.x, pose.y});
    child.GetTransform().SetLocalScale(engine::Vec3(pose.scale));
    if (auto* graphic = child.GetComponent<engine::Graphic>()) graphic->SetAlpha(pose.alpha);
  }
}

void SparkleBurst::OnEnable() {
  elapsed_ = 0.f;
  Apply(0.f);
}

void SparkleBurst::OnUpdate() {
  elapsed_ += GetWorld()->GetTime().deltaTime;
  if (elapsed_ >= duration) {
    Apply(1.f);
    Owner()->SetActive(false);
    return;
  }
  Apply(elapsed_ / std::max(duration, 1e-3f));
}

}  // namespace Vantora
