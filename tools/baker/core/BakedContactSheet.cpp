/*
 * Lays baked pictures out in a grid, left to right and then downwards, with an optional label
 * under each. A picture is drawn into a larger temporary image, averaged down by Downsample to
 * smooth its edges, and copied into the sheet. Labels are painted straight onto the sheet at final
 * size, after the picture. If the label font cannot be opened, the sheet is still made, without
 * text.
 */
#include "tools/baker/core/BakedContactSheet.h"

#include <algorithm>
#include <cmath>

#include "game/bake/TriangleRaster.h"
#include "tools/baker/core/TextPainter.h"

namespace baker {
namespace {

constexpr uint8_t kBackground[4] = {236, 236, 240, 255};
constexpr uint8_t kCellBackground[4] = {250, 250, 252, 255};
constexpr uint8_t kText[3] = {40, 40, 48};

// The rectangle is cut to the image, so parts outside it are skipped.
void Fill(Image& img, int x, int y, int w, int h, const uint8_t rgba[4]) {
  for (int yy = std::max(0, y); yy < std::min(img.height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(img.width, x + w); ++xx) std::copy_n(rgba, 4, img.At(xx, yy));
  }
}

// Box filter of a square, opaque image by an integer factor.
Image Downsample(const Image& src, int factor) {
  Image out(src.width / factor, src.height / factor);
  const int n = factor * factor;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = src.At(x * factor + dx, y * factor + dy);
          for (int k = 0; k < 4; ++k) sum[k] += p[k];
        }
      }
      // Adding half of n rounds to nearest. With factor 2, n is 4, and four full values give (1020
      // + 2) / 4 = 255, so the byte cannot overflow.
      for (int k = 0; k < 4; ++k) out.At(x, y)[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

Image RenderContactSheet(const std::vector<ContactSheetEntry>& entries, const ContactSheetOptions& options) {
  // An empty list counts as one, which gives a blank cell and keeps the column count from being
  // zero in the division below.
  const int count = static_cast<int>(std::max<size_t>(entries.size(), 1));
  const int cols =
      options.columns > 0 ? options.columns : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  // Rounds up: 10 entries give 4 columns and (10 + 3) / 4 = 3 rows.
  const int rows = (count + cols - 1) / cols;
  const int gap = 8;
  const int cellW = options.cell + gap, cellH = options.cell + options.labelHeight + gap;
  // Each cell brings one gap, and the extra one closes the far edge.
  Image sheet(cols * cellW + gap, rows * cellH + gap);
  Fill(sheet, 0, 0, sheet.width, sheet.height, kBackground);

  const TextPainter text(kDefaultLabelFont, std::max(8, options.labelHeight * 2 / 3));
  const int ss = std::max(1, options.supersample);
  const int margin = options.cell / 16;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int x = gap + static_cast<int>(i % cols) * cellW;
    const int y = gap + static_cast<int>(i / cols) * cellH;
    Image big(options.cell * ss, options.cell * ss);
    Fill(big, 0, 0, big.width, big.height, kCellBackground);
    // Position and size are multiplied by ss because the target is that much larger. A 256 cell
    // has a margin of 16, leaving 224 pixels for the picture.
    DrawPicture(big, entries[i].picture, margin * ss, margin * ss, (options.cell - 2 * margin) * ss);
    const Image cell = Downsample(big, ss);
    for (int yy = 0; yy < cell.height; ++yy) std::copy_n(cell.At(0, yy), cell.width * 4, sheet.At(x, y + yy));
    if (options.labelHeight > 0 && text.IsOpen()) {
      const std::string& label = entries[i].label;
      // Centres the label. One wider than the cell starts at the cell's left edge instead of
      // running into its neighbour on the left.
      const int tx = x + std::max(0, (options.cell - text.Measure(label)) / 2);
      text.Draw(sheet, tx, y + options.cell + options.labelHeight * 3 / 4, label, kText);
    }
  }
  return sheet;
}

}  // namespace baker
