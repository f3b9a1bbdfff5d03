// World rotations are cached per transform and shared by siblings: every change above must reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Euler.h"

namespace engine {
namespace {

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product. Both inputs have to be unit length; the tolerance then allows a difference of roughly
// 0.16 degrees.
void ExpectSameRotation(const Quat& a, const Quat& b, const char* what) {
  EXPECT_GT(std::abs(glm::dot(a, b)), 1.f - 1e-6f) << what;
}

TEST(TransformCacheTest, WorldRotationFollowsEveryChangeAbove) {
  World world;
  Transform& root = world.CreateObject("root")->GetTransform();
  Transform& mid = world.CreateObject("mid", &root)->GetTransform();
  Transform& leaf = world.CreateObject("leaf", &mid)->GetTransform();
  const Quat r = EulerToQuat({10, 20, 30}), m = EulerToQuat({0, 90, 0}), l = EulerToQuat({0, 0, 45});
  root.SetLocalRotation(r);
  mid.SetLocalRotation(m);
  leaf.SetLocalRotation(l);
  // Besides checking the product, with the parent's rotation on the left, this read fills the
  // caches, so that the next change has something to make stale.
  ExpectSameRotation(leaf.Rotation(), r * m * l, "first read");
  const Quat r2 = EulerToQuat({-40, 5, 0});
  root.SetLocalRotation(r2);  // the leaf's cached value is stale now
  ExpectSameRotation(leaf.Rotation(), r2 * m * l, "after the root turned");
  // A fresh rotation paired with an old inverse would not bring the vector back to (1, 2, 3).
  const Vec3 back = leaf.InverseTransformDirection(leaf.TransformDirection({1, 2, 3}));
  EXPECT_LT(glm::length(back - Vec3(1, 2, 3)), 1e-5f) << "the cached inverse is refreshed too";
  Transform& other = world.CreateObject("other")->GetTransform();
  other.SetLocalRotation(EulerToQuat({0, 0, 90}));
  leaf.SetParent(&other, true);
  ExpectSameRotation(leaf.Rotation(), r2 * m * l, "re-parenting keeps the world rotation");
  // With the new parent at identity, the leaf's world rotation equals its local one, which
  // re-parenting set to the inverse of the 90 degree turn times the old world rotation.
  other.SetLocalRotation(Quat(1, 0, 0, 0));
  ExpectSameRotation(leaf.Rotation(), EulerToQuat({0, 0, -90}) * r2 * m * l, "and follows the new parent");
}

TEST(TransformCacheTest, SiblingsSetTheirWorldRotationUnderOneTurnedParent) {
  World world;
  Transform& parent = world.CreateObject("parent")->GetTransform();
  parent.SetLocalRotation(EulerToQuat({30, 60, 90}));
  std::vector<Transform*> pieces;
  for (int i = 0; i < 5; ++i) pieces.push_back(&world.CreateObject("piece", &parent)->GetTransform());
  for (int frame = 0; frame < 3; ++frame) {
    // Turning the parent each frame makes the rotation shared by the five pieces stale. Each
    // SetRotation must convert with the new one, or the piece would end up off by the 7 degree
    // turn.
    parent.RotateWorld({0, 0, 7});
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Quat want = EulerToQuat({0, 0, 10.f * static_cast<float>(i + frame)});
      pieces[i]->SetRotation(want);
      ExpectSameRotation(pieces[i]->Rotation(), want, "world rotation as set");
      // The local rotation is derived from the parent's inverse again in each frame, so its length
      // is checked to catch rounding that builds up.
      EXPECT_NEAR(glm::length(pieces[i]->LocalRotation()), 1.f, 1e-6f);
    }
  }
}

// A change marks the transforms below only down to one marked and not read since (all below it are marked
// already): whatever was read in between, the next read below sees every change above, and a version once
// read moves on.
TEST(TransformCacheTest, EveryChangeAboveReachesWhatIsReadBelowWhateverWasReadBetween) {
  enum Read { kNothing, kMidVersion, kMidPosition, kLeafVersion, kLeafPosition, kLeafRotation };
  for (Read between : {kNothing, kMidVersion, kMidPosition, kLeafVersion, kLeafPosition, kLeafRotation}) {
    SCOPED_TRACE("read between the moves: " + std::to_string(between));
    World world;
    Transform& root = world.CreateObject("root")->GetTransform();
    Transform& mid = world.CreateObject("mid", &root)->GetTransform();
    Transform& leaf = world.CreateObject("leaf", &mid)->GetTransform();
    mid.SetLocalPosition({0, 10, 0});
    leaf.SetLocalPosition({0, 0, 100});
    EXPECT_EQ(leaf.Position(), Vec3(0, 10, 100));
    uint64_t seen = leaf.Version();
    root.SetLocalPosition({1, 0, 0});
    switch (between) {
      case kNothing:
        break;
      case kMidVersion:
        (void)mid.Version();
        break;
      case kMidPosition:
        EXPECT_EQ(mid.Position(), Vec3(1, 10, 0));
        break;
      case kLeafVersion:
        EXPECT_NE(leaf.Version(), seen);
        seen = leaf.Version();
        break;
      case kLeafPosition:
        EXPECT_EQ(leaf.Position(), Vec3(1, 10, 100));
        seen = leaf.Version();
        break;
      case kLeafRotation:
        (void)leaf.Rotation();
        seen = leaf.Version();
        break;
    }
    root.SetLocalRotation(EulerToQuat({0, 0, 90}));  // x to y: the mid's offset (0, 10) turns to (-10, 0)
    root.SetLocalPosition({2, 0, 0});
    EXPECT_NE(leaf.Version(), seen);
    EXPECT_LT(glm::length(leaf.Position() - Vec3(-8, 0, 100)), 1e-4f);
    ExpectSameRotation(leaf.Rotation(), EulerToQuat({0, 0, 90}), "the leaf turned with the root");
    mid.SetLocalPosition({0, 20, 0});  // under a root read just now
    EXPECT_LT(glm::length(leaf.Position() - Vec3(-18, 0, 100)), 1e-4f);
  }
}

}  // namespace
}  // namespace engine
