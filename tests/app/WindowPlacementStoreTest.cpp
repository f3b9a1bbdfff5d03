/*
 * Checks that a window placement saved to a preference store comes back unchanged, that Apply
 * carries it into the host options, and that a bad stored value makes Load return an empty result.
 * Each test and each table row gets its own in-memory store, so no placement leaks from one check
 * to the next.
 */
#include "app/WindowPlacementStore.h"

#include <gtest/gtest.h>

#include "engine/storage/MemoryPrefStore.h"

namespace vantora_app {
namespace {

TEST(WindowPlacementStore, KeepsTheLastPlacementAcrossRuns) {
  engine::MemoryPrefStore prefs;
  EXPECT_FALSE(WindowPlacementStore::Load(prefs)) << "nothing stored yet";
  // A negative x is a legal position, as for a window on a monitor to the left of the main one.
  WindowPlacementStore::Save(prefs, {-40, 30, 700, 1100, true});
  const auto p = WindowPlacementStore::Load(prefs);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, -40);
  EXPECT_EQ(p->y, 30);
  EXPECT_EQ(p->width, 700);
  EXPECT_EQ(p->height, 1100);
  EXPECT_TRUE(p->fullscreen);

  engine::HostOptions options;
  WindowPlacementStore::Apply(*p, options);
  EXPECT_EQ(options.x, -40);
  EXPECT_EQ(options.y, 30);
  EXPECT_EQ(options.width, 700);
  EXPECT_EQ(options.height, 1100);
  EXPECT_TRUE(options.fullscreen);
}

TEST(WindowPlacementStore, OutOfRangeValuesFallBackToTheDefaultWindow) {
  struct Case {
    engine::WindowPlacement stored;
    bool kept;
  };
  // Both limits are inclusive: a size of exactly min or big is kept, while min - 1 and big + 1 are
  // not. Offsets work alike on both sides of zero.
  const int big = WindowPlacementStore::kMaxSize, min = WindowPlacementStore::kMinSize;
  const int far = WindowPlacementStore::kMaxOffset;
  const Case cases[] = {
      {{0, 0, min, min, false}, true},
      {{0, 0, big, big, false}, true},
      {{0, 0, min - 1, 500, false}, false},
      {{0, 0, 500, min - 1, false}, false},
      {{0, 0, big + 1, 500, false}, false},
      {{0, 0, 500, big + 1, false}, false},
      {{0, 0, 0, 0, false}, false},
      {{0, 0, -500, 500, false}, false},
      {{far, -far, 500, 500, false}, true},
      {{far + 1, 0, 500, 500, false}, false},
      {{0, -far - 1, 500, 500, false}, false},
  };
  for (const auto& c : cases) {
    engine::MemoryPrefStore prefs;
    WindowPlacementStore::Save(prefs, c.stored);
    EXPECT_EQ(WindowPlacementStore::Load(prefs).has_value(), c.kept)
        << c.stored.width << "x" << c.stored.height << " at " << c.stored.x << "," << c.stored.y;
  }
}

TEST(WindowPlacementStore, ATextWhereANumberBelongsIsNoPlacement) {
  engine::MemoryPrefStore prefs;
  // In range on its own, so only the text written over the width can make Load fail.
  WindowPlacementStore::Save(prefs, {10, 10, 600, 900, false});
  prefs.SetString("window.width", "wide");
  EXPECT_FALSE(WindowPlacementStore::Load(prefs));
}

}  // namespace
}  // namespace vantora_app
