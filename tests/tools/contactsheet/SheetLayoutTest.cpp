#include "tools/contactsheet/core/SheetLayout.h"

#include <gtest/gtest.h>

namespace contactsheet {
namespace {

TEST(SheetLayoutTest, GridOfTilesWithMarginsGapsCaptionAndTitleBands) {
  const struct {
    size_t count;
    int cellHeight, columns, cellWidth;
    const char* title;
    int width, height, rows, captionPixels, tileHeight;
  } cases[] = {
      // The default cell: 24 margin, 20 gap, 8 padding, caption 18 px in a 36 band.
      {4, 480, 5, 270, "", 1252, 572, 1, 18, 524},      {12, 480, 5, 270, "", 1558, 1660, 3, 18, 524},
      {12, 480, 5, 270, "Run", 1558, 1714, 3, 18, 524},  // a heading band of 54 over the grid
      {1, 100, 3, 90, "", 154, 178, 1, 11, 130},         // captions never below 11 px
      {3, 300, 1, 600, "", 664, 1252, 3, 40, 388},       // nor above 40
      {0, 1, 5, 270, "", 334, 93, 1, 18, 45},            // an empty sheet is one empty tile
  };
  for (const auto& c : cases) {
    ContactSheetOptions options;
    options.columns = c.columns;
    options.cellWidth = c.cellWidth;
    options.title = c.title;
    const SheetLayout l = LayOutSheet(c.count, c.cellHeight, options);
    EXPECT_EQ(l.width, c.width) << c.count << " in " << c.columns;
    EXPECT_EQ(l.height, c.height) << c.count << " in " << c.columns;
    EXPECT_EQ(l.rows, c.rows) << c.count << " in " << c.columns;
    EXPECT_EQ(l.captionPixels, c.captionPixels) << c.cellWidth;
    EXPECT_EQ(l.tileHeight, c.tileHeight) << c.cellWidth;
  }
}

TEST(SheetLayoutTest, TilesGoRowByRowFromTheTopLeft) {
  ContactSheetOptions options;
  options.columns = 3;
  options.cellWidth = 100;
  options.title = "t";
  const SheetLayout l = LayOutSheet(7, 50, options);
  // Tiles 116 x 80 (captions of 11 px in a 22 band), under a heading band of 32.
  const struct {
    size_t i;
    int x, y;
  } cases[] = {{0, 24, 56}, {1, 160, 56}, {2, 296, 56}, {3, 24, 156}, {6, 24, 256}};
  for (const auto& c : cases) {
    EXPECT_EQ(l.TileX(c.i), c.x) << c.i;
    EXPECT_EQ(l.TileY(c.i), c.y) << c.i;
    EXPECT_EQ(l.BoxX(c.i), c.x + 8) << c.i;
    EXPECT_EQ(l.BoxY(c.i), c.y + 8) << c.i;
  }
}

}  // namespace
}  // namespace contactsheet
