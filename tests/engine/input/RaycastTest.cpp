/*
 * Casts rays at colliders whose geometry is simple enough to work out by hand. The first half is a
 * table: each row builds one object in a fresh world and states the expected distance, or a miss,
 * and the hit point is checked from that. The second half lines up several boxes on one ray and
 * checks which are found and in what order, as distance, scene order, layers, enabled state and
 * lifetime change. Many casts share a ray from z = -10 towards positive z, so the distance to a
 * face is its z plus 10.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/MeshBoundsCollider.h"
#include "engine/input/Physics.h"
#include "engine/input/SphereCollider.h"
#include "engine/math/Euler.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {

struct ShapeCase {
  // Also becomes the test's name through the last macro argument, so it must be unique and made of
  // letters, digits or underscores.
  const char* name;
  std::function<void(GameObject&)> build;  // adds the collider and places the object
  Ray ray;
  std::optional<float> distance;  // nullopt: a miss
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, HitDistanceMatches) {
  World world;
  GameObject* o = world.CreateObject("target");
  GetParam().build(*o);
  const auto hit = Physics::Raycast(world, GetParam().ray);
  if (!GetParam().distance) {
    // The streamed message is evaluated only when the expectation fails, which is when there is a
    // hit to read.
    EXPECT_FALSE(hit) << "hit at " << hit->distance;
    // A miss has no distance or collider for the checks below.
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, *GetParam().distance, 1e-4f);
  EXPECT_EQ(hit->collider->Owner(), o);
  // The direction is normalised first because the distance counts world units, not multiples of
  // the direction's length.
  const Vec3 expected = GetParam().ray.origin + glm::normalize(GetParam().ray.direction) * *GetParam().distance;
  EXPECT_NEAR(glm::distance(hit->point, expected), 0.f, 1e-4f);
}

// A face on the axis at height z is hit at z + 10: the front of a unit box at the origin, z =
// -0.5, gives 9.5.
const Ray kDownZ{{0, 0, -10}, {0, 0, 1}};

// A unit box reaches 0.5 from its centre, so a ray at x = 0.6 passes beside it. Boxes behind the
// origin are missed, and an origin inside the box is a hit at distance 0. A direction of length 4
// still gives 9.5, not 2.375.
INSTANTIATE_TEST_SUITE_P(
    Colliders, ShapeTest,
    ::testing::Values(ShapeCase{"BoxFront", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, kDownZ, 9.5f},
                      ShapeCase{"BoxOffCentreField",
                                [](GameObject& o) {
                                  // The field moves the box while the object stays at the origin:
                                  // the front face is at 3 - 0.5 = 2.5, hence 12.5.
                                  o.AddComponent<BoxCollider>()->center = {0, 0, 3};
                                },
                                kDownZ, 12.5f},
                      ShapeCase{"BoxMissBeside", [](GameObject& o) { o.AddComponent<BoxCollider>(); },
                                Ray{{0.6f, 0, -10}, {0, 0, 1}}, std::nullopt},
                      // Turned 45 degrees about Y, the unit box presents its edge: sqrt(0.5) from the centre.
                      ShapeCase{"BoxRotated",
                                [](GameObject& o) {
                                  o.AddComponent<BoxCollider>();
                                  o.GetTransform().SetLocalRotation(EulerToQuat({0, 45, 0}));
                                },
                                kDownZ, 10.f - 0.70710678f},
                      ShapeCase{"BoxScaledAndMoved",
                                [](GameObject& o) {
                                  // Size and scale multiply: 2 times 3 is a depth of 6. Centred at
                                  // z = 5, the front is at 2, hence 12.
                                  o.AddComponent<BoxCollider>()->size = {1, 1, 2};
                                  o.GetTransform().SetLocalScale({1, 1, 3});
                                  o.GetTransform().SetLocalPosition({0, 0, 5});
                                },
                                kDownZ, 12.f},
                      ShapeCase{"BoxBehindOrigin", [](GameObject& o) { o.AddComponent<BoxCollider>(); },
                                Ray{{0, 0, 10}, {0, 0, 1}}, std::nullopt},
                      ShapeCase{"BoxOriginInside", [](GameObject& o) { o.AddComponent<BoxCollider>(); },
                                Ray{{0, 0, 0}, {0, 0, 1}}, 0.f},
                      ShapeCase{"BoxUnnormalisedDirection", [](GameObject& o) { o.AddComponent<BoxCollider>(); },
                                Ray{{0, 0, -10}, {0, 0, 4}}, 9.5f},
                      ShapeCase{"SphereFront", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 2; },
                                kDownZ, 8.f},
                      ShapeCase{"SphereGrazeMiss", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 1; },
                                Ray{{1.01f, 0, -10}, {0, 0, 1}}, std::nullopt},
                      ShapeCase{"SphereScaledByLargestAxis",
                                [](GameObject& o) {
                                  o.AddComponent<SphereCollider>()->radius = 1;
                                  // The radius grows by the largest axis scale even along the
                                  // others. The sphere reaches z = -3, hence 7; the z scale alone
                                  // would give 9.
                                  o.GetTransform().SetLocalScale({1, 3, 1});
                                },
                                kDownZ, 7.f},
                      ShapeCase{"SphereSideways",
                                [](GameObject& o) {
                                  o.AddComponent<SphereCollider>();
                                  // The radius is left at its default of 0.5, so the near side is
                                  // at x = 4.5.
                                  o.GetTransform().SetLocalPosition({5, 0, 0});
                                },
                                Ray{{0, 0, 0}, {1, 0, 0}}, 4.5f},
                      ShapeCase{"MeshBoundsExplicit",
                                [](GameObject& o) {
                                  auto* c = o.AddComponent<MeshBoundsCollider>();
                                  // With no mesh on the object the box fields apply: z from 0 to
                                  // 2, hence 10.
                                  c->center = {0, 0, 1};
                                  c->size = {4, 4, 2};
                                },
                                kDownZ, 10.f},
                      // The mesh's bounds win over the explicit box once a mesh is there.
                      ShapeCase{"MeshBoundsFromTheMesh",
                                [](GameObject& o) {
                                  auto mesh = std::make_shared<Mesh>("tri");
                                  // The bounds span z from 2 to 4, doubled by the scale to 4 to 8,
                                  // hence 14. The triangle itself crosses the ray at z = 6, which
                                  // would give 16, so the hit is on the bounds and not the
                                  // surface.
                                  mesh->SetVertices({{-1, -1, 2}, {1, -1, 2}, {0, 1, 4}});
                                  mesh->SetTriangles({0, 1, 2});
                                  o.AddComponent<MeshFilter>()->mesh = mesh;
                                  // Deliberately huge: if this box were used, the ray would start
                                  // inside it and the distance would be 0.
                                  o.AddComponent<MeshBoundsCollider>()->size = {100, 100, 100};
                                  o.GetTransform().SetLocalScale({2, 2, 2});
                                },
                                kDownZ, 14.f},
                      ShapeCase{"MeshBoundsUnderRotatedParentMiss",
                                [](GameObject& o) {
                                  auto* c = o.AddComponent<MeshBoundsCollider>();
                                  c->center = {3, 0, 0};
                                  // The turn carries the box's centre from (3, 0, 0) to (0, 3, 0),
                                  // leaving nothing at x = 3. If the rotation were ignored, the
                                  // ray would pass through the centre.
                                  o.GetTransform().SetLocalRotation(EulerToQuat({0, 0, 90}));
                                },
                                Ray{{3, 0, -10}, {0, 0, 1}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class PhysicsWorldTest : public ::testing::Test {
 protected:
  GameObject* Box(const char* name, float z, int layer = 0) {
    GameObject* o = world.CreateObject(name);
    o->AddComponent<BoxCollider>();
    // The box is centred on the shared ray, so it is hit at z + 9.5.
    o->GetTransform().SetLocalPosition({0, 0, z});
    o->SetLayer(layer);
    return o;
  }
  World world;
};

TEST_F(PhysicsWorldTest, NearestHitWinsWhateverTheSceneOrder) {
  // Created far, near, middle, so neither the first nor the last in the scene is the right answer.
  Box("far", 5);
  GameObject* nearBox = Box("near", 1);
  Box("middle", 3);
  const auto hit = Physics::Raycast(world, kDownZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner(), nearBox);
  const auto all = Physics::RaycastAll(world, kDownZ);
  // Fatal, because the entries are indexed next. The list comes back sorted, nearest first.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->Owner()->Name(), "near");
  EXPECT_EQ(all[1].collider->Owner()->Name(), "middle");
  EXPECT_EQ(all[2].collider->Owner()->Name(), "far");
}

TEST_F(PhysicsWorldTest, LayerMaskSkipsOtherLayers) {
  Box("ui", 1, 5);
  GameObject* scene = Box("scene", 3, 0);
  GameObject* high = Box("high", 5, 31);
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner()->Name(), "ui");
  // Taking layer 5 out of the mask uncovers the box behind it.
  EXPECT_EQ(Physics::Raycast(world, kDownZ, Physics::kInfinity, ~Physics::LayerBit(5))->collider->Owner(), scene);
  EXPECT_EQ(Physics::Raycast(world, kDownZ, Physics::kInfinity, Physics::LayerBit(31))->collider->Owner(), high);
  EXPECT_FALSE(Physics::Raycast(world, kDownZ, Physics::kInfinity, 0));
  // At z = 0 this box is nearer than all the others, so it would win if its layer wrapped round to
  // a valid mask bit.
  Box("outOfRange", 0, 40);
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner()->Name(), "ui") << "layer 40 is in no mask";
}

TEST_F(PhysicsWorldTest, InactiveObjectsAndDisabledCollidersAreIgnored) {
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", &parent->GetTransform());
  child->AddComponent<BoxCollider>();
  child->GetTransform().SetLocalPosition({0, 0, 1});
  GameObject* disabled = Box("disabled", 2);
  GameObject* back = Box("back", 4);

  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), child);
  // The child's own state is untouched; an inactive ancestor is enough to take it out of the cast.
  parent->SetActive(false);
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), disabled);
  disabled->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), back);
  world.Destroy(back);  // deferred: queued for the end of the frame, already out of play
  EXPECT_FALSE(Physics::Raycast(world, kDownZ));
}

TEST_F(PhysicsWorldTest, MaxDistanceAndDegenerateRays) {
  Box("box", 0);
  EXPECT_FALSE(Physics::Raycast(world, kDownZ, 9.f));
  // The front face lies at exactly 9.5, so the maximum distance is inclusive.
  EXPECT_TRUE(Physics::Raycast(world, kDownZ, 9.5f));
  EXPECT_FALSE(Physics::Raycast(world, Ray{{0, 0, -10}, {0, 0, 0}})) << "zero direction";
  // It sits in front of the other box, so it would be the nearest hit if a collider flattened to
  // zero depth still counted.
  GameObject* flat = Box("flat", -5);
  flat->GetTransform().SetLocalScale({1, 1, 0});
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner()->Name(), "box") << "a zero-scale box cannot be hit";
}

TEST_F(PhysicsWorldTest, EqualDistancesGoToSceneOrderNotToEnablingOrder) {
  GameObject* later = Box("later", 1);
  GameObject* earlier = Box("earlier", 1);
  earlier->GetTransform().SetSiblingIndex(0);  // enabled second, first in the scene
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), earlier);
  // A parent comes before its children, and the ray cast list follows re-enabling without changing that.
  GameObject* child = world.CreateObject("child", &earlier->GetTransform());
  child->AddComponent<BoxCollider>();
  // Disabling and enabling again must not send the collider behind its child or its neighbour.
  earlier->GetComponent<BoxCollider>()->SetEnabled(false);
  earlier->GetComponent<BoxCollider>()->SetEnabled(true);
  const auto all = Physics::RaycastAll(world, kDownZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->Owner(), earlier);
  EXPECT_EQ(all[1].collider->Owner(), child);
  EXPECT_EQ(all[2].collider->Owner(), later);
}

TEST_F(PhysicsWorldTest, CollidersLeaveTheCastWithTheirObjectOrComponent) {
  GameObject* a = Box("a", 1);
  GameObject* b = Box("b", 2);
  GameObject* c = Box("c", 3);
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), a);
  world.DestroyImmediate(a);
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), b);
  // Only the component goes; the object stays in the world but can no longer be hit.
  world.DestroyImmediate(b->GetComponent<BoxCollider>());
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), c);
  // A tree adopted with colliders on it takes part at once; a template outside the world never does.
  auto detached = GameObject::CreateDetached("adopted");
  detached->AddComponent<BoxCollider>();
  detached->GetTransform().SetLocalPosition({0, 0, 0.5f});
  // Kept alive until the end of the test, so its collider exists during both casts below.
  auto templ = GameObject::CreateDetached("template");
  templ->AddComponent<BoxCollider>();
  GameObject* adopted = world.Adopt(std::move(detached));
  // The adopted box is hit at 10, ahead of the one left at 12.5.
  EXPECT_EQ(Physics::Raycast(world, kDownZ)->collider->Owner(), adopted);
  // The adopted box and the remaining one. The template, standing at the origin, would make three
  // and would come first at 9.5.
  EXPECT_EQ(Physics::RaycastAll(world, kDownZ).size(), 2u);
}

}  // namespace
}  // namespace engine
