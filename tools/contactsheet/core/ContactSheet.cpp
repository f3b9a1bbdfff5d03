/*
 * Composes the sheet in two stages: it first finds the tallest fitted thumbnail to fix the cell
 * height and layout, then paints from back to front. The background comes first, then the heading,
 * then for each entry a shadow, a tile, the thumbnail and its caption. SizeInCell serves both
 * stages, so the size a cell was planned for is the size drawn. Later layers are blended over
 * earlier ones, so the order of the painting calls matters.
 */
#include "tools/contactsheet/core/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "tools/contactsheet/core/CaptionFont.h"
#include "tools/contactsheet/core/ScaleByArea.h"
#include "tools/contactsheet/core/SheetLayout.h"

namespace contactsheet {
namespace {

// Moves each channel towards `rgb` by `alpha` and rounds: 100 towards 200 at 0.25 gives 125. An
// opaque destination stays opaque.
void Blend(uint8_t* d, const uint8_t rgb[3], float alpha) {
  if (alpha <= 0.f) return;
  const float a = std::min(alpha, 1.f);
  for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] + (rgb[k] - d[k]) * a + 0.5f);
  d[3] = static_cast<uint8_t>(d[3] + (255 - d[3]) * a + 0.5f);
}

// A rounded rectangle whose edge fades over `softness` pixels (1: an antialiased edge, more: a shadow).
void FillRoundedRect(Picture& target, int x, int y, int w, int h, int radius, const uint8_t rgba[4], float softness) {
  // Pixels up to `softness` outside the rectangle are visited, which covers the whole fade, as it
  // ends half that far out.
  const int reach = static_cast<int>(std::ceil(softness));
  const float halfW = w * 0.5f, halfH = h * 0.5f, cx = x + halfW, cy = y + halfH;
  // The radius is capped at half the shorter side so the corner arcs cannot overlap: 10 on a
  // height of 12 becomes 6.
  const float r = static_cast<float>(std::min({radius, w / 2, h / 2}));
  for (int py = std::max(0, y - reach); py < std::min(target.height, y + h + reach); ++py) {
    for (int px = std::max(0, x - reach); px < std::min(target.width, x + w + reach); ++px) {
      // Signed distance from the pixel centre to the rounded outline, negative inside.
      const float qx = std::abs(px + 0.5f - cx) - (halfW - r), qy = std::abs(py + 0.5f - cy) - (halfH - r);
      const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
      // Beyond both straight edges, `outside` is the distance to the corner arc's centre.
      // Elsewhere inside, the larger negative offset gives the depth.
      const float d = outside + std::min(std::max(qx, qy), 0.f) - r;
      // The outline itself gets half coverage. With softness 8, d = -4 gives 1, 0 gives 0.5 and 4
      // gives 0.
      const float coverage = std::clamp(0.5f - d / softness, 0.f, 1.f);
      Blend(target.At(px, py), rgba, coverage * rgba[3] / 255.f);
    }
  }
}

// Nothing is clipped here, so the caller must place the whole thumbnail inside `target`. An empty
// thumbnail draws nothing.
void DrawThumbnail(Picture& target, const Picture& thumb, int x, int y) {
  for (int ty = 0; ty < thumb.height; ++ty) {
    for (int tx = 0; tx < thumb.width; ++tx) {
      const uint8_t* s = thumb.At(tx, ty);
      Blend(target.At(x + tx, y + ty), s, s[3] / 255.f);
    }
  }
}

// The thumbnail's size in a cell `cellWidth` wide.
FitSize SizeInCell(const Picture& thumb, int cellWidth) {
  // A picture within the limits keeps its size and is never enlarged; a cell 270 wide takes up to
  // 270x810 unscaled.
  if (thumb.width <= cellWidth && thumb.height <= cellWidth * kMaxCellAspect) return {thumb.width, thumb.height};
  return FitInside(thumb.width, thumb.height, cellWidth, cellWidth * kMaxCellAspect);
}

}  // namespace

Picture RenderContactSheet(const std::vector<SheetEntry>& entries, const ContactSheetOptions& options) {
  const int cellWidth = std::clamp(options.cellWidth, kMinCellWidth, kMaxCellWidth);
  // Starting at 1 keeps the height positive with no entries or only empty thumbnails.
  int cellHeight = 1;
  for (const SheetEntry& e : entries) cellHeight = std::max(cellHeight, SizeInCell(e.thumbnail, cellWidth).height);
  const SheetLayout layout = LayOutSheet(entries.size(), cellHeight, options);

  Picture sheet(layout.width, layout.height);
  // A new Picture is fully transparent. This opaque fill makes later blends keep alpha at 255,
  // which lets WritePngFile store the sheet without an alpha channel.
  for (size_t i = 0; i < sheet.rgba.size(); i += 4) std::copy_n(SheetColors::kBackground, 4, &sheet.rgba[i]);

  const CaptionFont captions(options.fontPath, layout.captionPixels);
  const CaptionFont heading(options.fontPath, layout.titlePixels);
  // An unreadable font costs only the text; the pictures are still drawn.
  if (!captions.IsOpen()) {
    engine::Log::Error("contact sheet: font \"" + engine::EscapeForLog(options.fontPath) +
                       "\" not used: " + captions.Error() + "; the sheet has no captions");
  }
  if (!options.title.empty() && heading.IsOpen()) {
    const std::string title = heading.Fit(options.title, layout.width - 2 * layout.margin);
    // Draw takes a baseline, so the ascent is added to start the heading's top at the margin.
    heading.Draw(sheet, layout.margin, layout.margin + heading.Ascent(), title, SheetColors::kText);
  }

  const float shadowSoftness = 8.f;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int x = layout.TileX(i), y = layout.TileY(i);
    // The shadow lies 3 pixels lower and must precede the tile, which covers its middle.
    FillRoundedRect(sheet, x, y + 3, layout.tileWidth, layout.tileHeight, layout.radius, SheetColors::kShadow,
                    shadowSoftness);
    FillRoundedRect(sheet, x, y, layout.tileWidth, layout.tileHeight, layout.radius, SheetColors::kTile, 1.f);
    const Picture& given = entries[i].thumbnail;
    const FitSize size = SizeInCell(given, layout.cellWidth);
    const bool fits = size.width == given.width && size.height == given.height;
    const Picture scaled = fits || given.Empty() ? Picture() : ScaleByArea(given, size.width, size.height);
    // This reference binds to one of the two pictures without copying, so both must live until the
    // thumbnail is drawn.
    const Picture& thumb = fits ? given : scaled;
    DrawThumbnail(sheet, thumb, layout.BoxX(i) + (layout.cellWidth - thumb.width) / 2,
                  layout.BoxY(i) + (layout.cellHeight - thumb.height) / 2);
    if (captions.IsOpen()) {
      // The caption is shortened before it is measured, so the text actually drawn is what gets
      // centred.
      const std::string caption = captions.Fit(entries[i].caption, layout.cellWidth);
      const int captionX = layout.BoxX(i) + (layout.cellWidth - captions.Measure(caption)) / 2;
      // Centred on the caption band by the height of the font's ascent and descent.
      const int bandTop = layout.BoxY(i) + layout.cellHeight;
      // With a band of 30, ascent 14 and descent 4 the baseline lies 20 below the band's top,
      // leaving 6 pixels above and below the text.
      const int baseline = bandTop + (layout.captionBand + captions.Ascent() - captions.Descent()) / 2;
      captions.Draw(sheet, captionX, baseline, caption, SheetColors::kText);
    }
  }
  return sheet;
}

}  // namespace contactsheet
