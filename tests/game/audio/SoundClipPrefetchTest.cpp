#include "game/audio/SoundClipPrefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/World.h"

namespace {

using Vantora::SoundClipPrefetch;
using Vantora::SoundClipSet;

// A loader that names each set it makes by a counter, and notes the thread it ran on.
struct CountingLoader {
  std::atomic<int> calls{0};
  std::atomic<bool> ranElsewhere{false};
  std::thread::id caller = std::this_thread::get_id();
  SoundClipPrefetch::Loader Loader() {
    return [this] {
      const int n = ++calls;
      if (std::this_thread::get_id() != caller) ranElsewhere = true;
      SoundClipSet set;
      set.music = engine::AudioClip::FromSamples("load " + std::to_string(n), {0.f}, 1);
      return set;
    };
  }
};

// The scene takes what the worker decoded; a scene built again gets a fresh set rather than an empty one.
TEST(SoundClipPrefetchTest, TheFirstTakeIsTheWorkersSetAndLaterOnesLoadAgain) {
  CountingLoader loader;
  engine::World world;
  world.AddSystem<SoundClipPrefetch>(loader.Loader());
  const SoundClipSet first = SoundClipPrefetch::TakeOrLoad(world);
  ASSERT_TRUE(first.music);
  EXPECT_EQ(first.music->name, "load 1");
  EXPECT_TRUE(loader.ranElsewhere);
  const SoundClipSet second = SoundClipPrefetch::TakeOrLoad(world);
  ASSERT_TRUE(second.music);
  EXPECT_EQ(second.music->name, "load 2");
  EXPECT_EQ(loader.calls, 2);
}

// A world torn down before anything took the clips waits for the worker instead of leaving it writing into
// freed memory (the sanitizer builds see it).
TEST(SoundClipPrefetchTest, AWorldGoneBeforeTheTakeWaitsForTheWorker) {
  CountingLoader loader;
  {
    engine::World world;
    world.AddSystem<SoundClipPrefetch>(loader.Loader());
  }
  EXPECT_EQ(loader.calls, 1);
}

}  // namespace
