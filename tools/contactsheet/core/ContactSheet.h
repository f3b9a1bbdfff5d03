#pragma once
// One picture showing many: the tiles of a grid on the game's calm backdrop colour, each a picture with its
// caption under it, and an optional heading, so a whole scripted run can be judged at a glance.
#include <vector>

#include "tools/contactsheet/core/CaptionFont.h"
#include "tools/contactsheet/core/ContactSheetOptions.h"
#include "tools/contactsheet/core/Picture.h"
#include "tools/contactsheet/core/SheetEntry.h"

namespace contactsheet {

// Colours from the game's theme.
struct SheetColors {
  static constexpr uint8_t kBackground[4] = {0xF3, 0xE7, 0xFF, 0xFF};  // backdrop, bottom
  static constexpr uint8_t kTile[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  static constexpr Rgb kText{0x2E, 0x3A, 0x59};  // text on panels
  static constexpr uint8_t kShadow[4] = {0x1E, 0x2A, 0x4A, 0x33};
};

// Thumbnails are centred in their cells (one larger than cellWidth x kMaxCellAspect cellWidth is scaled down
// to fit first); the cell height is that of the tallest. A caption too wide
// for its cell ends in an ellipsis. Without a readable font (logged) the sheet has no text.
Picture RenderContactSheet(const std::vector<SheetEntry>& entries, const ContactSheetOptions& options);

}  // namespace contactsheet
