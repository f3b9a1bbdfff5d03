/*
 * Checks the easing curves as pure functions of progress, with no world or clock involved.
 * AllEases supplies the whole enum to the tests of end points, clamping and names, while the tests
 * of shape list their curves by hand because each expects something different of them. The sampled
 * tests walk a curve in thousandths and compare neighbouring values or extremes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Counts from 0 up to and including kLastEaseType, so the enum must stay contiguous and that
// constant must name its last entry; a curve placed after it would escape the tests.
std::vector<EaseType> AllEases() {
  std::vector<EaseType> all;
  for (int i = 0; i <= static_cast<int>(kLastEaseType); ++i) all.push_back(static_cast<EaseType>(i));
  return all;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (EaseType e : AllEases()) {
    SCOPED_TRACE(std::string(ToString(e)));
    // Compared exactly, not nearly: a finished tween must rest on its end value, and the tween
    // tests compare that with EXPECT_EQ.
    EXPECT_EQ(Ease(e, 0.f), 0.f);
    EXPECT_EQ(Ease(e, 1.f), 1.f);
    // Progress outside the range is clamped, so a late frame never pushes a value past its end.
    EXPECT_EQ(Ease(e, -0.5f), 0.f);
    EXPECT_EQ(Ease(e, 1.5f), 1.f);
  }
}

TEST(EaseTest, EveryCurveHasAName) {
  for (EaseType e : AllEases()) EXPECT_NE(ToString(e), "Unknown") << static_cast<int>(e);
}

TEST(EaseTest, KnownValues) {
  struct Case {
    EaseType ease;
    float t;
    float expected;
  };
  // The in-out curves join two scaled halves: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and
  // InOutQuart at 0.75 is 1 - 8 * 0.25^4 = 0.96875.
  const Case cases[] = {
      {EaseType::Linear, 0.3f, 0.3f},          {EaseType::InQuad, 0.5f, 0.25f},
      {EaseType::OutQuad, 0.5f, 0.75f},        {EaseType::InOutQuad, 0.25f, 0.125f},
      {EaseType::InCubic, 0.5f, 0.125f},       {EaseType::InQuart, 0.5f, 0.0625f},
      {EaseType::OutQuart, 0.5f, 0.9375f},  // 1 - (1 - t)^4
      {EaseType::OutQuart, 0.2f, 0.5904f},     {EaseType::InOutQuart, 0.25f, 0.03125f},
      {EaseType::InOutQuart, 0.75f, 0.96875f}, {EaseType::InQuint, 0.5f, 0.03125f},
      {EaseType::InSine, 0.5f, 0.29289322f},   {EaseType::OutSine, 0.5f, 0.70710678f},
      {EaseType::InOutSine, 0.5f, 0.5f},       {EaseType::InExpo, 0.5f, 0.03125f},
      {EaseType::OutExpo, 0.5f, 0.96875f},     {EaseType::InCirc, 0.6f, 0.2f},
      {EaseType::OutCirc, 0.4f, 0.8f},         {EaseType::OutBounce, 0.5f, 0.765625f},
      {EaseType::InBounce, 0.5f, 0.234375f},   {EaseType::InOutBounce, 0.5f, 0.5f},
      {EaseType::InBack, 0.5f, -0.0876975f},   {EaseType::OutBack, 0.5f, 1.0876975f},
      {EaseType::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ease(c.ease, c.t), c.expected, 1e-5f) << ToString(c.ease) << " at " << c.t;
  }
}

TEST(EaseTest, CurvesWithoutOvershootNeverRunBackwards) {
  // Back, elastic and bounce are left out, as they turn back on the way.
  const EaseType monotonic[] = {
      EaseType::Linear,     EaseType::InSine,    EaseType::OutSine,    EaseType::InOutSine, EaseType::InQuad,
      EaseType::OutQuad,    EaseType::InOutQuad, EaseType::InCubic,    EaseType::OutCubic,  EaseType::InOutCubic,
      EaseType::InQuart,    EaseType::OutQuart,  EaseType::InOutQuart, EaseType::InQuint,   EaseType::OutQuint,
      EaseType::InOutQuint, EaseType::InExpo,    EaseType::OutExpo,    EaseType::InOutExpo, EaseType::InCirc,
      EaseType::OutCirc,    EaseType::InOutCirc,
  };
  for (EaseType e : monotonic) {
    // Starting from 0 also proves that no sample falls below the start value.
    float previous = 0;
    for (int i = 1; i <= 1000; ++i) {
      const float v = Ease(e, static_cast<float>(i) / 1000.f);
      ASSERT_GE(v, previous) << ToString(e) << " at " << i / 1000.f;
      ASSERT_LE(v, 1.f) << ToString(e);
      previous = v;
    }
  }
}

TEST(EaseTest, OvershootOnlyWhereTheCurveIsMeantTo) {
  struct Case {
    EaseType ease;
    bool dipsBelowZero;
    bool risesAboveOne;
  };
  const Case cases[] = {
      {EaseType::InBack, true, false},    {EaseType::OutBack, false, true},    {EaseType::InOutBack, true, true},
      {EaseType::InElastic, true, false}, {EaseType::OutElastic, false, true}, {EaseType::InOutElastic, true, true},
      {EaseType::InBounce, false, false}, {EaseType::OutBounce, false, false}, {EaseType::InOutBounce, false, false},
  };
  for (const Case& c : cases) {
    // Seeded with the end values, so a curve that stays in range leaves them at 0 and 1.
    float lo = 0, hi = 1;
    for (int i = 1; i < 1000; ++i) {
      const float v = Ease(c.ease, static_cast<float>(i) / 1000.f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The margin keeps rounding from counting as overshoot. Comparing booleans also fails a curve
    // that should overshoot but does not.
    EXPECT_EQ(lo < -1e-4f, c.dipsBelowZero) << ToString(c.ease) << " min " << lo;
    EXPECT_EQ(hi > 1.f + 1e-4f, c.risesAboveOne) << ToString(c.ease) << " max " << hi;
  }
}

TEST(EaseTest, BounceTouchesTheEndValueBetweenBounces) {
  // The out-bounce lands (reaches 1) at each bounce: at 1/2.75 and 2/2.75 and 2.5/2.75.
  EXPECT_NEAR(Ease(EaseType::OutBounce, 1.f / 2.75f), 1.f, 1e-5f);
  EXPECT_NEAR(Ease(EaseType::OutBounce, 2.f / 2.75f), 1.f, 1e-5f);
  // Midway between the first two landings the curve is at its low point, 0.75.
  EXPECT_LT(Ease(EaseType::OutBounce, 1.5f / 2.75f), 0.76f);
}

TEST(EaseTest, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, EaseType::OutQuad); }

}  // namespace
}  // namespace engine
