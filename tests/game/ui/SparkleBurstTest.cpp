// The new-solve sparkle burst: where each sparkle stands over its life, and that it switches itself off.
#include <cmath>

#include "game/ui/gallery/SparkleBurst.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

TEST(SparkleBurstPoseTest, SparklesFlyOutSwellAndFade) {
  SparkleBurst burst;
  burst.radius = 150.f;
  burst.peakScale = 1.f;
  burst.startAngle = 90.f;
  struct Case {
    int i, count;
    float t, x, y, scale, alpha;
  };
  // Cubic ease-out travel, odd spokes reach 0.7 of the radius, a sine swell, a quadratic fade.
  const Case cases[] = {
      {0, 8, 0.f, 0.f, 0.f, 0.f, 1.f},          {0, 8, 0.5f, 0.f, 131.25f, 1.f, 0.75f},
      {0, 8, 1.f, 0.f, 150.f, 0.f, 0.f},        {2, 8, 1.f, -150.f, 0.f, 0.f, 0.f},
      {1, 8, 1.f, -74.246f, 74.246f, 0.f, 0.f}, {4, 8, 0.25f, 0.f, -86.719f, 0.70711f, 0.9375f},
      {0, 8, 2.f, 0.f, 150.f, 0.f, 0.f},  // past the end it stays at the end
  };
  for (const Case& c : cases) {
    const SparkleBurst::Pose p = burst.PoseAt(c.i, c.count, c.t);
    SCOPED_TRACE(testing::Message() << "sparkle " << c.i << " at " << c.t);
    EXPECT_NEAR(p.x, c.x, 1e-2f);
    EXPECT_NEAR(p.y, c.y, 1e-2f);
    EXPECT_NEAR(p.scale, c.scale, 1e-4f);
    EXPECT_NEAR(p.alpha, c.alpha, 1e-4f);
  }
}

class SparkleBurstTest : public PanelWorld {};

TEST_F(SparkleBurstTest, PlaysOnEachEnableAndSwitchesItselfOff) {
  engine::GameObject* root = world.CreateObject("Burst", &safeArea->GetTransform());
  root->AddComponent<engine::RectTransform>();
  engine::GameObject* sparkle = world.CreateObject("Sparkle", &root->GetTransform());
  sparkle->AddComponent<engine::RectTransform>();
  sparkle->AddComponent<engine::UIImage>();
  auto* burst = root->AddComponent<SparkleBurst>();
  burst->duration = 0.5f;
  Step();
  EXPECT_GT(sparkle->GetComponent<engine::UIImage>()->Alpha(), 0.5f);
  StepSeconds(0.25f);
  EXPECT_GT(sparkle->GetTransform().LocalScale().x, 0.5f) << "half-way the sparkle is near its peak";
  StepSeconds(0.3f);
  EXPECT_FALSE(root->ActiveSelf()) << "the burst switches its object off at the end";
  root->SetActive(true);
  Step();
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_LT(sparkle->GetTransform().LocalScale().x, 0.2f) << "a new enable starts from the centre again";
}

}  // namespace
}  // namespace vantora_ui_test
