#include <gtest/gtest.h>

#include "engine/text/ShelfPacker.h"

namespace engine {
namespace {

TEST(ShelfPackerTest, FillsAShelfLeftToRightThenOpensTheNext) {
  ShelfPacker p(100, 100);
  EXPECT_EQ(p.Place(40, 10, 1, 20), (PixelRect{0, 0, 40, 10}));
  EXPECT_EQ(p.Place(40, 18, 1, 20), (PixelRect{40, 0, 40, 18}));
  EXPECT_EQ(p.Place(30, 10, 1, 20), (PixelRect{0, 20, 30, 10}));  // 20 left on the first shelf, 30 needed
  EXPECT_EQ(p.FreeRows(), 60);
}

TEST(ShelfPackerTest, OwnersKeepTheirOwnShelves) {
  ShelfPacker p(100, 100);
  EXPECT_EQ(p.Place(10, 10, 1, 10), (PixelRect{0, 0, 10, 10}));
  EXPECT_EQ(p.Place(10, 10, 2, 10), (PixelRect{0, 10, 10, 10}));
  EXPECT_EQ(p.Place(10, 10, 1, 10), (PixelRect{10, 0, 10, 10}));
  // A glyph taller than the owner's shelves gets a shelf of its own height.
  EXPECT_EQ(p.Place(10, 25, 1, 10), (PixelRect{0, 20, 10, 25}));
}

TEST(ShelfPackerTest, ReleasedShelvesMergeAndServeAnyOwner) {
  ShelfPacker p(50, 40);
  ASSERT_TRUE(p.Place(50, 10, 1, 10));
  ASSERT_TRUE(p.Place(50, 10, 2, 10));
  ASSERT_TRUE(p.Place(50, 10, 1, 10));
  ASSERT_TRUE(p.Place(50, 10, 3, 10));
  EXPECT_FALSE(p.Place(10, 10, 4, 10));
  p.Release(2);
  p.Release(1);  // rows 0..30 free again, as one run
  EXPECT_EQ(p.FreeRows(), 30);
  EXPECT_EQ(p.Place(20, 30, 4, 30), (PixelRect{0, 0, 20, 30}));
  EXPECT_FALSE(p.Place(40, 1, 5, 1));
}

TEST(ShelfPackerTest, RefusesWhatCannotFit) {
  ShelfPacker p(32, 32);
  EXPECT_FALSE(p.Place(33, 1, 1, 1));
  EXPECT_FALSE(p.Place(1, 33, 1, 1));
  EXPECT_FALSE(p.Place(0, 5, 1, 5));
  EXPECT_FALSE(p.Place(5, 5, 0, 5));  // owner 0 means free
  // A shelf hint taller than what is left falls back to the glyph's own height.
  ASSERT_TRUE(p.Place(32, 20, 1, 20));
  EXPECT_EQ(p.Place(8, 12, 2, 30), (PixelRect{0, 20, 8, 12}));
}

}  // namespace
}  // namespace engine
