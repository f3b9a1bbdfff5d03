#include "game/flow/FlyingCopyAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"

namespace {

using engine::Vec3;
using Vantora::FlyingCopyAnimation;

class FlyingCopyAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    copy = world.CreateObject("TempPuzzleRect");
    copy->GetTransform().SetLocalPosition({200, -300, 0});
    FlyingCopyAnimation::Start(engine::TweenSystem::Of(world), copy->GetTransform(), [this] { ++hidden; });
  }
  // Steps whole frames up to `seconds` after the start.
  void Until(float seconds) {
    while (elapsed + 1e-4f < seconds) {
      world.Step(1.f / 60);
      elapsed += 1.f / 60;
      if (!copy) continue;
      const Vec3 p = copy->GetTransform().LocalPosition();
      closestToWaypoint = std::min(closestToWaypoint, glm::length(p - Vec3(200 + 200 / 3.f, -150, -1410)));
    }
  }
  engine::Transform& T() { return copy->GetTransform(); }

  engine::World world;
  engine::GameObject* copy = nullptr;
  int hidden = 0;
  float elapsed = 0;
  float closestToWaypoint = 1e9f;
};

TEST_F(FlyingCopyAnimationTest, GoesToThePuzzleDepthAtOnce) {
  EXPECT_EQ(T().LocalPosition(), Vec3(200, -300, -1410));
  EXPECT_EQ(FlyingCopyAnimation::Waypoints({200, -300}),
            (std::vector<Vec3>{{200 + 200 / 3.f, -150, -1410}, {0, 0, -1410}}));
}

TEST_F(FlyingCopyAnimationTest, NumberHidesAfterAThirdOfASecond) {
  Until(0.25f);
  EXPECT_EQ(hidden, 0);
  Until(0.35f);
  EXPECT_EQ(hidden, 1);
  Until(2.f);
  EXPECT_EQ(hidden, 1);
}

TEST_F(FlyingCopyAnimationTest, QuarticEaseOutOverOnePointEightSeconds) {
  Until(0.9f);
  // Halfway in time the quartic ease-out has done 1 - 0.5^4 of the way: scale 1 + 5 x 0.9375.
  EXPECT_NEAR(T().LocalScale().x, 5.6875f, 0.01f);
  Until(1.5f);
  // Five sixths of the time leave (1/6)^4 of the way: 1.8 s, not 1.5.
  EXPECT_NEAR(T().LocalScale().x, 1.f + 5.f * (1.f - std::pow(1.f / 6.f, 4.f)), 2e-4f);
  Until(1.85f);
  EXPECT_NEAR(glm::length(T().LocalPosition() - Vec3(0, 0, -1410)), 0.f, 1e-3f);
  EXPECT_NEAR(T().LocalScale().x, 6.f, 1e-4f);
  EXPECT_NEAR(T().LocalScale().z, 6.f, 1e-4f);
  // Turned its back: the local forward axis points along -Z.
  const Vec3 forward = T().LocalRotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(forward.z, -1.f, 1e-4f);
  EXPECT_NEAR(forward.x, 0.f, 1e-3f);
  // The curve went through the middle waypoint.
  EXPECT_LT(closestToWaypoint, 10.f);
}

TEST_F(FlyingCopyAnimationTest, CopyGoneBeforeTheNumberHidesIsLeftAlone) {
  Until(0.1f);
  world.DestroyImmediate(copy);
  copy = nullptr;
  Until(0.5f);
  EXPECT_EQ(hidden, 0);
}

}  // namespace
