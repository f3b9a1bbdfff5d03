/*
 * Measures and draws text byte by byte through FreeType, moving a pen by each glyph's advance
 * without kerning. Loading a character replaces the face's one glyph slot, so a glyph has to be
 * used up before the next load.
 */
#include "tools/baker/core/TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace baker {

TextPainter::TextPainter(const std::string& fontPath, int pixelHeight) : font_(fontPath) {
  if (font_.IsOpen()) FT_Set_Pixel_Sizes(font_.Face(), 0, static_cast<FT_UInt>(pixelHeight));
}

int TextPainter::Measure(const std::string& text) const {
  if (!IsOpen()) return 0;
  int width = 0;
  for (unsigned char ch : text) {
    // Advances come in 1/64 pixel, hence the shift: 640 is 10 pixels. A character that fails to
    // load adds no width, as in Draw.
    if (FT_Load_Char(font_.Face(), ch, FT_LOAD_DEFAULT) == 0)
      width += static_cast<int>(font_.Face()->glyph->advance.x >> 6);
  }
  return width;
}

void TextPainter::Draw(Image& target, int x, int y, const std::string& text, const uint8_t rgb[3]) const {
  if (!IsOpen()) return;
  FT_Face face = font_.Face();
  int penX = x;
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row) {
      // bitmap_top counts upwards from the baseline while image rows go down, so it is subtracted.
      const int ty = y - g->bitmap_top + static_cast<int>(row);
      if (ty < 0 || ty >= target.height) continue;
      for (unsigned col = 0; col < bm.width; ++col) {
        const int tx = penX + g->bitmap_left + static_cast<int>(col);
        if (tx < 0 || tx >= target.width) continue;
        const int cov = bm.buffer[row * bm.pitch + col];
        uint8_t* d = target.At(tx, ty);
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((rgb[k] * cov + d[k] * (255 - cov) + 127) / 255);
        d[3] = 255;
      }
    }
    penX += static_cast<int>(g->advance.x >> 6);
  }
}

}  // namespace baker
