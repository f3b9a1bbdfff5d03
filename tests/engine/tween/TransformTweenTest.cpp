/*
 * Covers the tweens that act on transforms: rotation, movement, scale, punches and paths, together
 * with the wave function and the curve class beneath the last two. Tests make objects through
 * Make, start a tween and step the world, usually with linear easing so half-time values can be
 * worked out by hand. Orientations are compared by the angle between quaternions, because
 * different Euler angles can describe the same one. PunchWave and CatmullRomPath are also tested
 * directly, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

constexpr float kStep = 0.125f;

// Angle between two orientations in degrees (0 when they are the same, whatever the sign).
float AngleBetween(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
  // lift the dot product slightly above 1, where acos returns NaN, hence the cap.
  const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  // The dot product of unit quaternions is the cosine of half the angle, so the result is doubled.
  return 2.f * std::acos(d) * kRad2Deg;
}

class TransformTweenTest : public ::testing::Test {
 protected:
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return world.CreateObject(name, parent)->GetTransform();
  }
  void Steps(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  World world;
  TweenSystem& tweens = TweenSystem::Of(world);
};

TEST_F(TransformTweenTest, ShortestRotationCrossesZeroNotTheFarSide) {
  Transform& t = Make("t");
  t.SetEulerAngles({0, 350, 0});
  tweens.RotateTo(t, Vec3(0, 10, 0), 1.f).SetEase(EaseType::Linear);
  for (int i = 1; i <= 8; ++i) {
    world.Step(kStep);
    const float y = t.EulerAngles().y;
    // DeltaAngle measures from 0 in either direction, so 352.5 reads as 7.5 away. Going the far
    // side would pass 180 and break the 10 degree limit; the extra 0.001 is for rounding.
    EXPECT_LE(std::abs(DeltaAngle(0.f, y)), 10.001f) << "frame " << i << " y " << y;
    if (i == 4) {
      EXPECT_NEAR(std::abs(DeltaAngle(0.f, y)), 0.f, 1e-3f) << "half way is 0°";
    }
  }
  EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat({0, 10, 0})), 1e-3f);
}

TEST_F(TransformTweenTest, RotationModes) {
  struct Case {
    const char* name;
    RotateMode mode;
    Vec3 from, to;
    Vec3 expectedHalf;  // linear easing, at half time
  };
  // Shortest turns 20 degrees through 0, whereas Euler interpolates the plain numbers, so half way
  // from 350 to 10 is 180.
  const Case cases[] = {
      {"shortest 350 to 10", RotateMode::Shortest, {0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
      {"Euler 350 to 10 goes the long way", RotateMode::Euler, {0, 350, 0}, {0, 10, 0}, {0, 180, 0}},
      {"Euler 0 to 720 turns twice", RotateMode::Euler, {0, 0, 0}, {0, 720, 0}, {0, 360, 0}},
      {"shortest, two axes", RotateMode::Shortest, {0, 0, 0}, {0, 0, 90}, {0, 0, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make(c.name);
    t.SetEulerAngles(c.from);
    tweens.RotateTo(t, c.to, 1.f, c.mode).SetEase(EaseType::Linear);
    Steps(4);
    EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat(c.expectedHalf)), 1e-2f);
    Steps(4);
    EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat(c.to)), 1e-3f);
  }
}

TEST_F(TransformTweenTest, LocalRotationAndQuaternionEnd) {
  Transform& parent = Make("parent");
  parent.SetEulerAngles({0, 90, 0});
  Transform& child = Make("child", &parent);
  tweens.LocalRotateTo(child, Vec3(0, 180, 0), 1.f);
  Transform& other = Make("other");
  const Quat end = EulerToQuat({30, 60, 0});
  // Finishes after four of the eight steps, so the check also shows that the end orientation stays
  // put.
  tweens.RotateTo(other, end, 0.5f);
  Steps(8);
  EXPECT_LT(AngleBetween(child.LocalRotation(), EulerToQuat({0, 180, 0})), 1e-3f);
  // The parent's 90 degrees add to the local 180, both about y.
  EXPECT_LT(AngleBetween(child.Rotation(), EulerToQuat({0, 270, 0})), 1e-3f);
  EXPECT_LT(AngleBetween(other.Rotation(), end), 1e-3f);
}

TEST_F(TransformTweenTest, ZeroDurationRotationLandsOnTheNextUpdate) {
  Transform& t = Make("puzzle");
  t.SetEulerAngles({20, 40, 60});
  const Vec3 target{0, 150, t.EulerAngles().z};
  tweens.RotateTo(t, target, 0.f);
  // Creating the tween must not move anything; the change comes with the first update.
  EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat({20, 40, 60})), 1e-3f);
  world.Step(kStep);
  EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat(target)), 1e-3f);
}

TEST_F(TransformTweenTest, MoveInWorldOrParentSpace) {
  Transform& parent = Make("parent");
  parent.SetPosition({10, 0, 0});
  Transform& a = Make("a", &parent);
  Transform& b = Make("b", &parent);
  // The end is in world space, so under a parent at x = 10 this object ends at local x = -10. The
  // local move below ends at world x = 10 instead.
  tweens.MoveTo(a, Vec3(0, 2, 0), 1.f);
  tweens.LocalMoveTo(b, Vec3(0, 2, 0), 1.f);
  Steps(8);
  EXPECT_EQ(a.Position(), Vec3(0, 2, 0));
  EXPECT_EQ(b.LocalPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(b.Position(), Vec3(10, 2, 0));
}

TEST_F(TransformTweenTest, ScaleUniformAndPerAxis) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  tweens.ScaleTo(a, 6.f, 1.f).SetEase(EaseType::Linear);
  tweens.ScaleTo(b, Vec3(0, 0, 1), 0.5f).SetEase(EaseType::InBack);
  Steps(4);
  // Half way from 1 to 6 is 3.5.
  EXPECT_FLOAT_EQ(a.LocalScale().x, 3.5f);
  Steps(4);
  EXPECT_EQ(a.LocalScale(), Vec3(6));
  // InBack leaves the range on its way, yet the end must be exact; z goes from 1 to 1 and so never
  // changes.
  EXPECT_EQ(b.LocalScale(), Vec3(0, 0, 1));
}

// ---------------------------------------------------------------- punch

TEST(PunchWaveTest, ShapeAndEnds) {
  EXPECT_EQ(PunchWave(0.f, 3, 1.f), 0.f);
  EXPECT_EQ(PunchWave(1.f, 3, 1.f), 0.f);
  float hi = 0, lo = 0, loStiff = 0;
  int signChanges = 0;
  float previous = 0;
  for (int i = 1; i < 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.f;
    const float w = PunchWave(t, 3, 1.f);
    hi = std::max(hi, w);
    lo = std::min(lo, w);
    loStiff = std::min(loStiff, PunchWave(t, 3, 0.f));
    // The first sample is skipped because previous starts at 0, and rising from rest is no change
    // of direction. Three oscillations make six half swings with five crossings between them.
    if ((w > 0) != (previous > 0) && i > 1) ++signChanges;
    previous = w;
    // The envelope shrinks linearly: at t = 0.25 a swing may reach 0.75 at most, apart from
    // rounding.
    ASSERT_LE(std::abs(w), 1.f - t + 1e-6f) << "the swings fade out";
  }
  EXPECT_GT(hi, 0.8f);
  EXPECT_LT(lo, -0.6f) << "elasticity 1 swings back as far";
  EXPECT_EQ(loStiff, 0.f) << "elasticity 0 keeps only the outward bumps";
  EXPECT_EQ(signChanges, 5) << "3 oscillations";
}

TEST_F(TransformTweenTest, PunchScaleSwingsAroundAndReturnsExactlyToTheStart) {
  // The pop-up entrance: +0.2 in x and y, 0.5 s, 3 vibrations, elasticity 1.
  Transform& panel = Make("panel");
  panel.SetLocalScale({1, 1, 1});
  int completed = 0;
  tweens.PunchScale(panel, Vec3(0.2f, 0.2f, 0), 0.5f, 3, 1.f).OnComplete([&] { ++completed; });
  float hi = 1, lo = 1;
  for (int i = 0; i < 50; ++i) {
    world.Step(0.01f);
    hi = std::max(hi, panel.LocalScale().x);
    lo = std::min(lo, panel.LocalScale().x);
    EXPECT_EQ(panel.LocalScale().z, 1.f);
  }
  // Fifty steps of 0.01 may fall just short of 0.5 s in floating point, so a little more time
  // makes sure the punch has ended.
  Steps(2);
  EXPECT_EQ(panel.LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(completed, 1);
  EXPECT_GT(hi, 1.15f);
  // The peak cannot pass the start plus the full strength, 1 + 0.2.
  EXPECT_LE(hi, 1.2f);
  EXPECT_LT(lo, 0.9f);
}

TEST_F(TransformTweenTest, PunchKilledWithCompleteRestoresTheStart) {
  Transform& panel = Make("panel");
  panel.SetLocalScale({2, 2, 2});
  TweenHandle h = tweens.PunchScale(panel, Vec3(1), 1.f);
  Steps(1);
  EXPECT_NE(panel.LocalScale(), Vec3(2));
  // The end of a punch is its start value, so completing early restores 2 and does not add the
  // strength.
  h.Kill(true);
  EXPECT_EQ(panel.LocalScale(), Vec3(2));
}

TEST_F(TransformTweenTest, PunchWithBadVibratoOrElasticityIsCorrected) {
  ScopedLogCapture cap;
  Transform& panel = Make("panel");
  // A vibrato of 0 and an elasticity of 3 are both out of range; each is logged and replaced, and
  // the punch still plays back to the start.
  tweens.PunchScale(panel, Vec3(1), 0.5f, 0, 3.f);
  EXPECT_TRUE(cap->Contains("vibrato", LogLevel::Warning));
  EXPECT_TRUE(cap->Contains("elasticity", LogLevel::Warning));
  Steps(8);
  EXPECT_EQ(panel.LocalScale(), Vec3(1));
}

// ---------------------------------------------------------------- path

TEST(CatmullRomPathTest, PassesThroughEveryPointAndKeepsConstantSpeed) {
  const std::vector<Vec3> points{{0, 0, 0}, {4, 3, 0}, {0, 6, 1}, {-2, 0, 0}};
  const CatmullRomPath path(points, 10);
  // Four points make three segments of ten samples, plus the first point: 31. Waypoint i therefore
  // sits at sample i * 10.
  ASSERT_EQ(path.Samples().size(), 31u);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(path.Samples()[i * 10], points[i]) << i;

  // Walking equal distances gives equally spaced points along the polyline.
  float walked = 0;
  Vec3 previous = path.PointAtDistance(0);
  const float step = path.Length() / 200.f;
  for (int i = 1; i <= 200; ++i) {
    const Vec3 p = path.PointAtDistance(step * static_cast<float>(i));
    const float chord = glm::length(p - previous);
    // A straight chord cannot be longer than the distance walked along the path; the factor only
    // absorbs rounding.
    EXPECT_LE(chord, step * 1.0001f);
    walked += chord;
    previous = p;
  }
  EXPECT_NEAR(walked, path.Length(), path.Length() * 0.01f) << "no corner cut much";
  // Distances before the start or beyond the length are clamped to the end points.
  EXPECT_EQ(path.PointAtDistance(-1), points.front());
  EXPECT_EQ(path.PointAtDistance(1e6f), points.back());
}

TEST(CatmullRomPathTest, CurveIsSmoothNotAPolygonThroughThePoints) {
  const CatmullRomPath path({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 10);
  // Half way along the first segment the curve bulges beyond the straight chord.
  const Vec3 mid = path.Samples()[5];
  // The straight chord passes through y = 0.5 here, so a larger value shows the bulge, still below
  // the waypoint at y = 1.
  EXPECT_GT(mid.y, 0.5f);
  EXPECT_LT(mid.y, 1.f);
}

TEST(CatmullRomPathTest, DegenerateInput) {
  // Without points the length is 0 and the answer is the origin; with a single point any distance
  // gives that point.
  EXPECT_EQ(CatmullRomPath({}, 10).Length(), 0.f);
  EXPECT_EQ(CatmullRomPath({}, 10).PointAtDistance(1), Vec3(0));
  const CatmullRomPath single({{1, 2, 3}}, 10);
  EXPECT_EQ(single.PointAtDistance(5), Vec3(1, 2, 3));
  const CatmullRomPath coarse({{0, 0, 0}, {1, 0, 0}}, 0);  // treated as one step per segment
  EXPECT_EQ(coarse.Samples().size(), 2u);
}

TEST_F(TransformTweenTest, PathTweenStartsWhereTheObjectIsAndPassesItsWaypoints) {
  // The flying gallery button: from where it is, through a bend, to the centre, quartic ease-out.
  Transform& parent = Make("safeArea");
  parent.SetPosition({100, 0, 0});
  Transform& copy = Make("copy", &parent);
  const float x = 300, y = -600;
  copy.SetLocalPosition({x, y, -1410});
  // With x = 300 and y = -600 the bend lies at (400, -300), further out than the start.
  const Vec3 bend{x + x / 3, y * 0.5f, -1410};
  const Vec3 end{0, 0, -1410};
  TweenHandle h = tweens.LocalPathTo(copy, {bend, end}, 1.8f, 10).SetEase(EaseType::OutQuart);
  // The cast is unchecked and relies on LocalPathTo creating a PathTween. The pointer is read
  // again after the tween has finished, so h must stay in scope until then.
  const auto* path = static_cast<PathTween*>(h.Get());

  float closestToBend = 1e9f;
  // Millisecond steps keep successive positions close together, so one of them falls within 1 unit
  // of the bend. The longer step after the loop makes up for rounding in the summed time.
  for (int i = 0; i < 1800; ++i) {
    world.Step(0.001f);
    closestToBend = std::min(closestToBend, glm::length(copy.LocalPosition() - bend));
  }
  world.Step(0.01f);
  EXPECT_EQ(copy.LocalPosition(), end);
  EXPECT_EQ(path->Path().Samples().front(), Vec3(x, y, -1410));
  EXPECT_LT(closestToBend, 1.f) << "the object passes through the middle waypoint";
}

TEST_F(TransformTweenTest, WorldPathAndMissingWaypoints) {
  Transform& t = Make("t");
  t.SetPosition({1, 1, 1});
  tweens.PathTo(t, {{3, 1, 1}}, 0.5f);
  Steps(4);
  EXPECT_EQ(t.Position(), Vec3(3, 1, 1));

  ScopedLogCapture cap;
  Transform& still = Make("still");
  still.SetPosition({5, 0, 0});
  // With no waypoints the call logs a warning, and the object stays where it is.
  tweens.PathTo(still, {}, 0.5f);
  EXPECT_TRUE(cap->Contains("without waypoints", LogLevel::Warning));
  Steps(4);
  EXPECT_EQ(still.Position(), Vec3(5, 0, 0));
}

}  // namespace
}  // namespace engine
