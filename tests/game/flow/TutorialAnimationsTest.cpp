// The tutorial's two animations: their poses along one loop, and the components driving their images.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIImage.h"
#include "game/flow/HandTapAnimation.h"
#include "game/flow/PointerDragAnimation.h"

namespace {

using Vantora::HandTapAnimation;
using Vantora::PointerDragAnimation;

// Values at half a segment show the easing. At 0.075 the press is half done and out-quad gives 1 -
// 0.5^2 = 0.75, so the alpha is 0.75 and the scale 1.15 - 0.15 x 0.75 = 1.0375. At 0.725 the lift
// has in-quad 0.25, which leaves alpha 0.75 and scale 1.025. The offset returns to 0 at 0.8, where
// the alpha is already 0, so the jump back is not seen.
TEST(TutorialAnimationsTest, DragPointerPoseAlongOneStroke) {
  struct Case {
    float phase, offset, alpha, scale;
  };
  // distance 100: press (0-0.15, out-quad), slide (0.15-0.65, in-out-sine), lift (0.65-0.8, in-quad), rest.
  const Case cases[] = {
      {0.f, 0.f, 0.f, 1.15f},
      {0.075f, 0.f, 0.75f, 1.0375f},
      {0.15f, 0.f, 1.f, 1.f},
      {0.4f, 50.f, 1.f, 1.f},
      {0.65f, 100.f, 1.f, 1.f},
      {0.725f, 100.f, 0.75f, 1.025f},
      {0.79f, 100.f, 0.12889f, 1.08711f},
      {0.8f, 0.f, 0.f, 1.f},
      {0.95f, 0.f, 0.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    const PointerDragAnimation::Pose p = PointerDragAnimation::At(c.phase, 100.f);
    EXPECT_NEAR(p.offset, c.offset, 1e-3f);
    EXPECT_NEAR(p.alpha, c.alpha, 1e-4f);
    EXPECT_NEAR(p.scale, c.scale, 1e-4f);
  }
}

// Offset and scale follow the same curve. Halfway through the press, at 0.175, the sine gives 0.5:
// offset 20 and scale 1 - 0.08 x 0.5 = 0.96. Halfway back, at 0.475, out-quad has done 0.75 of the
// return, which leaves offset 10 and scale 0.98.
TEST(TutorialAnimationsTest, HandPoseAlongOneTap) {
  struct Case {
    float phase, offset, scale;
  };
  // reach 40: press (0-0.35, in-out-sine), back (0.35-0.6, out-quad), rest.
  const Case cases[] = {{0.f, 0.f, 1.f},       {0.175f, 20.f, 0.96f}, {0.35f, 40.f, 0.92f},
                        {0.475f, 10.f, 0.98f}, {0.6f, 0.f, 1.f},      {0.9f, 0.f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    const HandTapAnimation::Pose p = HandTapAnimation::At(c.phase, 40.f);
    EXPECT_NEAR(p.offset, c.offset, 1e-3f);
    EXPECT_NEAR(p.scale, c.scale, 1e-4f);
  }
}

class AnimationWorld : public ::testing::Test {
 protected:
  AnimationWorld() { engine::TweenSystem::Of(world); }
  // Rounds to the nearest whole frame, so a product just below an integer does not lose a step:
  // 0.15 s is 9 frames.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) world.Step(1.f / 60.f);
  }
  // An object with an animated child image at (30, 40).
  engine::GameObject* WithChild(engine::RectTransform** rect, engine::UIImage** image) {
    engine::GameObject* o = world.CreateObject("Animated");
    o->AddComponent<engine::RectTransform>();
    // Parented to the object, so turning the object later also turns the direction in which the
    // child moves.
    engine::GameObject* child = world.CreateObject("Image", &o->GetTransform());
    *rect = child->AddComponent<engine::RectTransform>();
    (*rect)->SetAnchoredPosition({30.f, 40.f});
    *image = child->AddComponent<engine::UIImage>();
    return o;
  }
  engine::World world;
};

TEST_F(AnimationWorld, DragPointerSlidesWhileEnabledAndHidesWhenDisabled) {
  engine::RectTransform* rect = nullptr;
  engine::UIImage* image = nullptr;
  engine::UIImage* track = nullptr;
  engine::GameObject* o = WithChild(&rect, &image);
  track = o->AddComponent<engine::UIImage>();
  auto* anim = o->AddComponent<PointerDragAnimation>();
  // Kept disabled while the fields are filled in, so that enabling it starts the loop with the
  // images, distance and period set here.
  anim->SetEnabled(false);
  anim->Finger = rect;
  anim->FingerImage = image;
  anim->TrackImage = track;
  anim->distance = 200.f;
  anim->period = 2.f;
  anim->SetEnabled(true);
  // 0.8 s of a 2 s period. Half of the distance of 200 is added to the resting x of 30, which
  // gives 130.
  Seconds(0.8f);  // phase 0.4: halfway along the stroke
  EXPECT_NEAR(rect->anchoredPosition.x, 130.f, 2.f);
  EXPECT_EQ(rect->anchoredPosition.y, 40.f);
  EXPECT_EQ(image->color.a, 1.f);
  EXPECT_NEAR(track->color.a, 0.9f, 1e-6f);
  Seconds(1.2f + 0.8f);  // the next loop, halfway again
  EXPECT_NEAR(rect->anchoredPosition.x, 130.f, 2.f);

  // Turned a quarter clockwise, the stroke runs down the screen and the finger stays upright.
  o->GetTransform().SetRotation(engine::EulerToQuat({0.f, 0.f, -90.f}));
  // Read after the turn, so the difference to the second reading comes from the stroke alone.
  const engine::Vec3 before = rect->GetTransform().Position();
  // Phase 0.4 to 0.45 is the fast middle of the slide, about 31 units, well above the 1 unit asked
  // for.
  Seconds(0.1f);
  const engine::Vec3 after = rect->GetTransform().Position();
  EXPECT_LT(after.y, before.y - 1.f);
  EXPECT_NEAR(after.x, before.x, 0.01f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(rect->GetTransform().Rotation(), engine::QuatIdentity())), 1.f, 1e-5f);

  anim->SetEnabled(false);
  EXPECT_EQ(image->color.a, 0.f);
  EXPECT_EQ(rect->anchoredPosition, engine::Vec2(30.f, 40.f));
  // A tween that outlived the disabling would move the finger off its resting place during this
  // time.
  Seconds(0.5f);
  EXPECT_EQ(rect->anchoredPosition, engine::Vec2(30.f, 40.f)) << "no tween left running";
}

TEST_F(AnimationWorld, HandFadesInThenTapsAndHidesWhenDisabled) {
  engine::RectTransform* rect = nullptr;
  engine::UIImage* image = nullptr;
  engine::GameObject* o = WithChild(&rect, &image);
  auto* anim = o->AddComponent<HandTapAnimation>();
  anim->SetEnabled(false);
  anim->Hand = rect;
  anim->HandImage = image;
  anim->reach = 40.f;
  anim->period = 1.f;
  anim->fadeIn = 0.3f;
  EXPECT_EQ(rect->anchoredPosition, engine::Vec2(30.f, 40.f));
  anim->SetEnabled(true);
  EXPECT_EQ(image->color.a, 0.f);
  // Half of the fade-in, so the alpha lies strictly between its ends while the tap has not begun.
  Seconds(0.15f);
  EXPECT_GT(image->color.a, 0.3f);
  EXPECT_LT(image->color.a, 1.f);
  EXPECT_EQ(rect->anchoredPosition.y, 40.f) << "no tap during the fade-in";
  // The remaining 0.15 s ends the fade, and 0.35 s of a 1 s period ends the press. The full reach
  // of 40 is added to the resting y of 40, giving 80, and x is not touched.
  Seconds(0.15f + 0.35f);  // the fade is over and the first tap is pressed in
  EXPECT_EQ(image->color.a, 1.f);
  EXPECT_NEAR(rect->anchoredPosition.y, 80.f, 1.f);
  EXPECT_EQ(rect->anchoredPosition.x, 30.f);

  // Disabling in the middle of a tap must put the hand back at its resting position, not leave it
  // where the tap had moved it.
  anim->SetEnabled(false);
  EXPECT_EQ(image->color.a, 0.f);
  EXPECT_EQ(rect->anchoredPosition, engine::Vec2(30.f, 40.f));
}

}  // namespace
