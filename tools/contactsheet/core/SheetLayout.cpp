/*
 * Works out a sheet's sizes in whole pixels. LayOutSheet goes from the inside out: cell and grid,
 * text sizes, tile, then the whole sheet. TileX and TileY later place a tile from those stored
 * values alone.
 */
#include "tools/contactsheet/core/SheetLayout.h"

#include <algorithm>

namespace contactsheet {

int SheetLayout::TileX(size_t i) const { return margin + static_cast<int>(i % columns) * (tileWidth + gap); }

int SheetLayout::TileY(size_t i) const {
  return margin + titleBand + static_cast<int>(i / columns) * (tileHeight + gap);
}

SheetLayout LayOutSheet(size_t count, int cellHeight, const ContactSheetOptions& options) {
  SheetLayout l;
  l.cellWidth = std::clamp(options.cellWidth, kMinCellWidth, kMaxCellWidth);
  l.cellHeight = std::max(cellHeight, 1);
  // Clamped before the cast, so a huge count can't overflow int; zero pictures still give one
  // cell.
  const int cells = static_cast<int>(std::clamp<size_t>(count, 1, 100000));
  l.columns = std::clamp(std::min(options.columns, cells), 1, kMaxColumns);
  // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
  l.rows = (cells + l.columns - 1) / l.columns;
  // Captions stay readable at small cells and don't shout at large ones.
  l.captionPixels = std::clamp(l.cellWidth / 15, 11, 40);
  // A cell 320 wide has captions of 320 / 15 = 21 pixels, hence a band of 42 and a title of 31.
  l.captionBand = l.captionPixels * 2;
  l.titlePixels = l.captionPixels * 3 / 2;
  l.titleBand = options.title.empty() ? 0 : l.titlePixels * 2;
  l.margin = 24;
  l.gap = 20;
  l.padding = 8;
  l.radius = 10;
  l.tileWidth = l.cellWidth + 2 * l.padding;
  l.tileHeight = l.padding + l.cellHeight + l.captionBand;
  l.width = 2 * l.margin + l.columns * l.tileWidth + (l.columns - 1) * l.gap;
  l.height = 2 * l.margin + l.titleBand + l.rows * l.tileHeight + (l.rows - 1) * l.gap;
  return l;
}

}  // namespace contactsheet
