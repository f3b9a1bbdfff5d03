/*
 * Checks that a world copes with gaining a system while it steps: one system adds another from
 * inside its own BeforeUpdate, and after two steps both the newcomer and the system registered
 * before it must have run twice.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace {

struct Counted : engine::WorldSystem {
  int updates = 0;
  void Update(engine::World&) override { ++updates; }
};

// Made on first use from inside another system's phase, as lazily created services are.
struct Lazy : engine::WorldSystem {
  int beforeUpdates = 0;
  void BeforeUpdate(engine::World&) override { ++beforeUpdates; }
};

struct MakesLazyOnFirstUse : engine::WorldSystem {
  void BeforeUpdate(engine::World& world) override {
    if (!world.GetSystem<Lazy>()) world.AddSystem<Lazy>();
  }
};

TEST(WorldSystemTest, SystemAddedDuringAPhaseRunsAndLeavesTheOthersIntact) {
  engine::World world;
  world.AddSystem<MakesLazyOnFirstUse>();
  auto& counted = world.AddSystem<Counted>();
  world.Step(0.1f);
  world.Step(0.1f);
  ASSERT_NE(world.GetSystem<Lazy>(), nullptr);
  // Two calls in two steps: the newcomer is reached even in the step that created it.
  EXPECT_EQ(world.GetSystem<Lazy>()->beforeUpdates, 2);
  EXPECT_EQ(counted.updates, 2);
}

}  // namespace
