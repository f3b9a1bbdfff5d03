// A transform whose placement is in the pose store answers as if it held it itself, whichever path moved it,
// and gets it back when it leaves; handles of gone transforms move nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/PoseStore.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"

namespace engine {
namespace {

// One bound on the length of the difference covers all three axes. The tolerance leaves room for
// float error from turning and scaling.
void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_LT(glm::length(got - want), 1e-4f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// The world is declared first because the members below it are built from it in this order. With
// the parent at (1, 2, 3), turned a quarter about Z and scaled by 2, the piece's local (1, 0, 0)
// lands at (1, 2, 3) + 2 * (0, 1, 0) = (1, 4, 3).
struct Scene {
  World world;
  Transform& parent = world.CreateObject("parent")->GetTransform();
  Transform& piece = world.CreateObject("piece", &parent)->GetTransform();
  PoseStore& store = PoseStore::Of(world);
  Scene() {
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(EulerToQuat({0, 0, 90}));
    parent.SetLocalScale({2, 2, 2});
    piece.SetLocalPosition({1, 0, 0});
  }
};

TEST(PoseStoreTest, AJoinedTransformAnswersWhicheverPathMovedIt) {
  Scene s;
  const Vec3 before = s.piece.Position();
  const PoseHandle h = s.store.Join(s.piece);
  ASSERT_TRUE(s.store.Valid(h));
  ExpectNear(s.piece.Position(), before, "joining keeps the placement");
  EXPECT_EQ(s.store.At(h.index).parent, &s.parent);

  struct Case {
    const char* what;
    std::function<void()> move;
    Vec3 localPosition;
    Quat localRotation;
  };
  const Quat quarter = EulerToQuat({0, 0, 90});
  // The cases run in this order on one scene, so each starts from what the last one left: the two
  // turns expect (0, 1, 0) from the first write. The world rotation asks for a half turn; taking
  // off the parent's quarter leaves a quarter locally, the same as before, yet the version must
  // still grow.
  const Case cases[] = {
      {"a store write",
       [&] {
         s.store.SetLocalPosition(h, {0, 1, 0});
       },
       {0, 1, 0},
       Quat(1, 0, 0, 0)},
      {"a store turn", [&] { s.store.SetLocalRotation(h, quarter); }, {0, 1, 0}, quarter},
      {"a world rotation through the store (the parent's turn taken off)",
       [&] { s.store.SetRotation(h, quarter * quarter); },
       {0, 1, 0},
       quarter},
      {"the object's own setter",
       [&] {
         s.piece.SetLocalPositionAndRotation({3, 0, 0}, Quat(1, 0, 0, 0));
       },
       {3, 0, 0},
       Quat(1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t version = s.piece.Version();
    s.piece.LocalToWorld();  // the caches are filled before the move
    s.piece.Rotation();
    c.move();
    EXPECT_GT(s.piece.Version(), version) << "caches keyed on the version see the move";
    ExpectNear(s.piece.LocalPosition(), c.localPosition, "local position");
    // A quaternion and its negative are the same turn, so the absolute value of the dot product is
    // compared with 1.
    EXPECT_GT(std::abs(glm::dot(s.piece.LocalRotation(), c.localRotation)), 1.f - 1e-6f);
    // The parent: at (1, 2, 3), a quarter turn about Z, scale 2.
    const Vec3 want = Vec3(1, 2, 3) + 2.f * (quarter * c.localPosition);
    // For local (0, 1, 0) the quarter turn gives (-1, 0, 0), so the piece should be at (-1, 2, 3);
    // for (3, 0, 0) it gives (0, 3, 0) and so (1, 8, 3).
    ExpectNear(s.piece.Position(), want, "world position");
    // Column 3 of a glm matrix is its translation.
    ExpectNear(Vec3(s.piece.LocalToWorld()[3]), want, "world matrix");
    ExpectNear(s.piece.TransformPoint({0, 0, 0}), want, "a point");
    EXPECT_GT(std::abs(glm::dot(s.piece.Rotation(), quarter * c.localRotation)), 1.f - 1e-6f) << "world rotation";
    // Column 0 is where the local X axis goes, so it shows both the turn and the parent's scale;
    // in the last case it is (0, 2, 0).
    ExpectNear(Vec3(s.piece.LocalToWorld()[0]), 2.f * (quarter * c.localRotation * Vec3(1, 0, 0)), "matrix turn");
  }
  const uint64_t version = s.piece.Version();
  s.parent.SetLocalPosition({0, 0, 0});
  EXPECT_GT(s.piece.Version(), version) << "a move above reaches the joined transform";
  // Read straight from the slot, as a reader walking the store would, without asking the
  // transform. Only a difference is required here, not growth.
  const uint32_t slotVersion = s.store.At(h.index).version;
  s.parent.SetLocalPosition({0, 0, 1});
  EXPECT_NE(s.store.At(h.index).version, slotVersion) << "and its slot, which the render walk reads";
  // The layer belongs to the object, not to its placement, but the slot carries a copy that must
  // follow the object's setter.
  s.piece.Owner().SetLayer(7);
  EXPECT_EQ(s.store.At(h.index).layer, 7);
}

TEST(PoseStoreTest, LeavingGivesThePlacementBackAndStaleHandlesMoveNothing) {
  Scene s;
  const PoseHandle h = s.store.Join(s.piece);
  // Written through the store only, so after the leave this value can come from nowhere but the
  // slot. In the world it is (1, 2, 3) + 2 * (-5, 0, 0) = (-9, 2, 3).
  s.store.SetLocalPosition(h, {0, 5, 0});
  const Vec3 world = s.piece.Position();
  uint64_t version = s.piece.Version();
  s.store.Leave(s.piece);
  EXPECT_EQ(s.piece.Poses(), nullptr);
  EXPECT_FALSE(s.store.Valid(h));
  ExpectNear(s.piece.LocalPosition(), {0, 5, 0}, "kept on leaving");
  ExpectNear(s.piece.Position(), world, "the same world place");
  EXPECT_GT(s.piece.Version(), version) << "versions only grow across a leave";
  s.store.SetLocalPosition(h, {9, 9, 9});
  ExpectNear(s.piece.LocalPosition(), {0, 5, 0}, "a handle from before the leave");

  // A destroyed object frees its slot; the next one to join takes it, and the old handle stays stale.
  const PoseHandle again = s.store.Join(s.piece);
  // One, not two: the slot given up by the leave is no longer counted.
  EXPECT_EQ(s.store.JoinedCount(), 1u);
  // The piece is destroyed while still joined, with no Leave call. The reference to it must not be
  // used after this line; the checks go on through the store and a new object.
  s.world.DestroyImmediate(&s.piece.Owner());
  EXPECT_EQ(s.store.JoinedCount(), 0u);
  Transform& other = s.world.CreateObject("other")->GetTransform();
  const PoseHandle taken = s.store.Join(other);
  // Both handles now name the same slot, so the index alone cannot tell the old one from the new
  // one.
  EXPECT_EQ(taken.index, again.index);
  version = other.Version();
  s.store.SetLocalPosition(again, {9, 9, 9});
  ExpectNear(other.LocalPosition(), {0, 0, 0}, "the gone object's handle");
  // The version is checked besides the position, so a stale write that only marks the new owner as
  // moved fails too.
  EXPECT_EQ(other.Version(), version);
}

TEST(PoseStoreTest, OnlyLeavesOfThisWorldJoin) {
  Scene s;
  // A refused join returns a handle that is not valid and leaves the transform holding its own
  // placement.
  EXPECT_FALSE(s.store.Valid(s.store.Join(s.parent))) << "it has a child";
  EXPECT_EQ(s.parent.Poses(), nullptr);
  World elsewhere;
  Transform& foreign = elsewhere.CreateObject("foreign")->GetTransform();
  EXPECT_FALSE(s.store.Valid(s.store.Join(foreign))) << "another world's object";

  // A joined transform that is given a child leaves first, so the child follows every move of it.
  struct Case {
    const char* what;
    // Returns a reference, so the lambdas below spell out their return type; a deduced one would
    // drop the reference and return a copy.
    std::function<Transform&(Transform& joined)> addChild;
  };
  const Case cases[] = {
      {"a child created under it",
       [&](Transform& joined) -> Transform& { return s.world.CreateObject("child", &joined)->GetTransform(); }},
      {"an object re-parented under it",
       [&](Transform& joined) -> Transform& {
         Transform& t = s.world.CreateObject("moved")->GetTransform();
         t.SetParent(&joined, false);
         return t;
       }},
      {"a detached child added",
       [&](Transform& joined) -> Transform& {
         return joined.Owner().AddChild(GameObject::CreateDetached("added"))->GetTransform();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh root for each case, since the one before has a child by now and could not join.
    Transform& joined = s.world.CreateObject("joined")->GetTransform();
    const PoseHandle h = s.store.Join(joined);
    s.store.SetLocalPosition(h, {0, 4, 0});
    Transform& child = c.addChild(joined);
    EXPECT_EQ(joined.Poses(), nullptr);
    ExpectNear(joined.LocalPosition(), {0, 4, 0}, "the placement kept");
    s.store.SetLocalPosition(h, {0, 8, 0});  // stale now: ignored
    joined.SetLocalPosition({0, 6, 0});
    // The joined object is a root without turn or scale, so the child's world position is just the
    // sum of the two local ones.
    ExpectNear(child.Position(), Vec3(0, 6, 0) + child.LocalPosition(), "the child follows its parent");
  }
}

}  // namespace
}  // namespace engine
