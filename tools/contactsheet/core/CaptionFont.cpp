/*
 * Measures, shortens and draws one line of text with a FreeType face held at a fixed pixel size.
 * Measuring and drawing share a single glyph walk, so a measured width matches what is drawn,
 * kerning and substitute glyphs included. Shortening measures ever shorter candidates. The face
 * pointer doubles as the open flag: the constructor resets it on failure, and the text methods
 * check it first.
 */
#include "tools/contactsheet/core/CaptionFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "engine/core/Utf8.h"

namespace contactsheet {
namespace {

constexpr char32_t kEllipsis = 0x2026;

}  // namespace

CaptionFont::CaptionFont(const std::string& path, int pixelHeight) : pixelHeight_(std::clamp(pixelHeight, 4, 512)) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    error_ = "FreeType failed to start";
    return;
  }
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    error_ = "not a readable font";
    return;
  }
  // Bitmap-only fonts are refused. The face is released and nulled here because IsOpen() tests the
  // pointer; the library is left to the destructor.
  if (!FT_IS_SCALABLE(face_) || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelHeight_)) != 0) {
    FT_Done_Face(face_);
    face_ = nullptr;
    error_ = "not an outline font";
    return;
  }
  // Metrics are in 1/64 pixel, and adding 63 before the shift rounds up: 701 gives 764 >> 6 = 11.
  // The descender is negative below the baseline, so it is negated first.
  ascent_ = static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
  descent_ = static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
}

CaptionFont::~CaptionFont() {
  // The face belongs to the library and has to go before it.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

namespace {

// Advances in 26.6 units between the pens of successive glyphs, kerning included.
template <typename Visit>
void Walk(FT_Face face, const std::vector<char32_t>& text, Visit&& visit) {
  // The pen stays in 1/64 pixel throughout, so rounding errors do not add up along the line.
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    FT_UInt glyph = FT_Get_Char_Index(face, text[i]);
    // A character the font lacks becomes U+FFFD, then a question mark; glyph 0 remains if both are
    // absent.
    if (glyph == 0) glyph = FT_Get_Char_Index(face, 0xFFFD);
    if (glyph == 0) glyph = FT_Get_Char_Index(face, '?');
    if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern) == 0) pen += kern.x;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) continue;
    // The visitor runs while the face's single glyph slot still holds this glyph; the next load
    // overwrites it.
    visit(i, glyph, pen);
    pen += face->glyph->advance.x;
    previous = glyph;
  }
  // The closing call, with glyph 0, hands over the pen after the last advance, which is the full
  // width Measure keeps.
  visit(text.size(), 0u, pen);
}

}  // namespace

int CaptionFont::Measure(std::string_view utf8) const {
  if (!IsOpen()) return 0;
  FT_Pos width = 0;
  Walk(face_, engine::DecodeUtf8(utf8), [&](size_t, FT_UInt, FT_Pos pen) { width = pen; });
  return static_cast<int>((width + 63) >> 6);
}

std::string CaptionFont::Fit(std::string_view utf8, int maxWidth) const {
  if (!IsOpen() || Measure(utf8) <= maxWidth) return std::string(utf8);
  const std::string ellipsis = FT_Get_Char_Index(face_, kEllipsis) != 0 ? "\xE2\x80\xA6" : "...";
  const size_t count = engine::DecodeUtf8(utf8).size();
  // Tries count - 1 characters down to none, cutting at code point boundaries. The whole candidate
  // is measured each time because the ellipsis adds its own width and kerning.
  for (size_t keep = count; keep-- > 0;) {
    std::string candidate(utf8.substr(0, engine::Utf8PrefixBytes(utf8, keep)));
    candidate += ellipsis;
    if (Measure(candidate) <= maxWidth) return candidate;
  }
  // Even the bare ellipsis was too wide, so this result can exceed maxWidth.
  return ellipsis;
}

void CaptionFont::Draw(Picture& target, int x, int y, std::string_view utf8, Rgb color) const {
  if (!IsOpen()) return;
  const uint8_t rgb[3] = {color.r, color.g, color.b};
  Walk(face_, engine::DecodeUtf8(utf8), [&](size_t, FT_UInt glyph, FT_Pos pen) {
    if (glyph == 0 || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Adding 32 rounds the pen to the nearest pixel: 100 gives 132 >> 6 = 2. bitmap_top counts
    // upward from the baseline while rows count downward, so it is subtracted.
    const int left = x + static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
    const int top = y - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int ty = top + static_cast<int>(row);
      if (ty < 0 || ty >= target.height) continue;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int tx = left + static_cast<int>(col);
        if (tx < 0 || tx >= target.width) continue;
        const int coverage = bitmap.buffer[static_cast<int>(row) * bitmap.pitch + static_cast<int>(col)];
        uint8_t* d = target.At(tx, ty);
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>((rgb[k] * coverage + d[k] * (255 - coverage) + 127) / 255);
        // An opaque target stays opaque: coverage + (255 - coverage) is 255.
        d[3] = static_cast<uint8_t>(coverage + d[3] * (255 - coverage) / 255);
      }
    }
  });
}

}  // namespace contactsheet
