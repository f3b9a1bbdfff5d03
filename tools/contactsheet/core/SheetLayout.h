#pragma once
// Where everything of a contact sheet goes, in sheet pixels: a heading band, then a grid of tiles, each a
// picture box over a caption band.
#include <cstddef>

#include "tools/contactsheet/core/ContactSheetOptions.h"

namespace contactsheet {

struct SheetLayout {
  int columns = 1, rows = 1;
  int margin = 0, gap = 0, padding = 0, radius = 0;
  int captionPixels = 0, captionBand = 0;
  int titlePixels = 0, titleBand = 0;
  int cellWidth = 0, cellHeight = 0;  // the picture box inside a tile
  int tileWidth = 0, tileHeight = 0;
  int width = 0, height = 0;

  // Top-left corner of the i-th tile (row by row) and of its picture box.
  int TileX(size_t i) const;
  int TileY(size_t i) const;
  int BoxX(size_t i) const { return TileX(i) + padding; }
  int BoxY(size_t i) const { return TileY(i) + padding; }
};

// `count` pictures (at least one cell is laid out) in boxes of options.cellWidth x cellHeight.
SheetLayout LayOutSheet(size_t count, int cellHeight, const ContactSheetOptions& options);

}  // namespace contactsheet
