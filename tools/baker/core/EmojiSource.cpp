/*
 * Picks one bitmap strike when the object is built, then turns single glyphs of that strike into
 * straight-alpha RGBA images. HasGlyph and Render both go through IsOpen, so a font without a
 * usable strike reports its glyphs as missing. The two free functions convert between code points
 * and their hex text.
 */
#include "tools/baker/core/EmojiSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/log/Log.h"

namespace baker {

EmojiSource::EmojiSource(const std::string& fontPath) : font_(fontPath) {
  if (!font_.IsOpen()) return;
  FT_Face face = font_.Face();
  // Colour bitmap fonts carry fixed strikes only; take the largest.
  if (face->num_fixed_sizes <= 0) {
    engine::Log::Error("baker: font '" + fontPath + "' has no bitmap strikes");
    return;
  }
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
  }
  if (FT_Select_Size(face, best) != 0) {
    engine::Log::Error("baker: cannot select the bitmap size of '" + fontPath + "'");
    return;
  }
  sized_ = true;
}

bool EmojiSource::HasGlyph(uint32_t codepoint) const {
  return IsOpen() && FT_Get_Char_Index(font_.Face(), codepoint) != 0;
}

std::optional<Image> EmojiSource::Render(uint32_t codepoint) const {
  const std::string name = "U+" + FormatCodepoint(codepoint);
  if (!HasGlyph(codepoint)) {
    engine::Log::Error("baker: no emoji glyph for " + name);
    return std::nullopt;
  }
  FT_Face face = font_.Face();
  if (FT_Load_Char(face, codepoint, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) {
    engine::Log::Error("baker: cannot load the glyph for " + name);
    return std::nullopt;
  }
  // The bitmap belongs to the face's glyph slot and lasts only until the next load, so its pixels
  // are copied out below.
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) {
    engine::Log::Error("baker: the glyph for " + name + " is not a colour bitmap");
    return std::nullopt;
  }
  Image out(static_cast<int>(bm.width), static_cast<int>(bm.rows));
  for (int y = 0; y < out.height; ++y) {
    // Rows step by pitch, the byte distance between them, which may exceed width * 4.
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* s = row + x * 4;  // premultiplied B, G, R, A
      uint8_t* d = out.At(x, y);
      const int a = s[3];
      // The image starts zeroed, so a skipped pixel stays fully transparent and the divisions
      // below never see a zero alpha.
      if (a == 0) continue;
      // Half of alpha is added to round to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
      // 128. The cap catches a colour larger than its alpha.
      d[0] = static_cast<uint8_t>(std::min(255, (s[2] * 255 + a / 2) / a));
      d[1] = static_cast<uint8_t>(std::min(255, (s[1] * 255 + a / 2) / a));
      d[2] = static_cast<uint8_t>(std::min(255, (s[0] * 255 + a / 2) / a));
      d[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

std::optional<uint32_t> ParseCodepoint(const std::string& text) {
  size_t i = 0;
  if (text.size() >= 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') i = 2;
  // A bare "U+" is refused here, and six digits at most keep value below 2^24, so it cannot
  // overflow.
  if (i >= text.size() || text.size() - i > 6) return std::nullopt;
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int c = std::tolower(static_cast<unsigned char>(text[i]));
    if (!std::isxdigit(c)) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  if (value == 0 || value > 0x10FFFF) return std::nullopt;
  return value;
}

std::string FormatCodepoint(uint32_t codepoint) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%04X", codepoint);
  return buf;
}

}  // namespace baker
