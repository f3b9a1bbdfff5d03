#pragma once
// One font face read from the bytes of a font file, with the faces that stand in for the characters it lacks.
// Outline faces are rasterised at any pixel size; bitmap colour faces (emoji) at their strike, then scaled.
// A font is used from one thread at a time (the face keeps the size last asked for).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color32.h"

struct hb_font_t;
struct hb_buffer_t;

namespace engine {

// A rasterised glyph: rows from the top down, pen origin at (left, top) pixels from the bitmap's corner.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  // pen origin to the bitmap's left edge, device pixels
  int top = 0;   // baseline to the bitmap's top edge, device pixels (up is positive)
  bool colored = false;
  // Ordinary glyphs: white with coverage in alpha. Colour glyphs: straight (not premultiplied) RGBA.
  std::vector<Color32> pixels;
};

class Font {
 public:
  // Font files larger than this are refused before any parsing.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  // Longest fallback chain followed, so a long or looping chain cannot stall a lookup.
  static constexpr int kMaxChainFaces = 8;

  // Null with `error` set when the bytes are not a usable font face (empty, too large, unreadable, no
  // Unicode character map). The font keeps the bytes alive for as long as it lives.
  static std::shared_ptr<Font> FromBytes(std::string name, std::vector<uint8_t> bytes, std::string& error);
  // The same over bytes shared with their owner (a font asset), which must leave them unchanged: an emoji
  // face is megabytes, not copied.
  static std::shared_ptr<Font> FromSharedBytes(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes,
                                               std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  // Unique for the life of the process; atlas keys and layout caches use it instead of the address.
  uint32_t Id() const { return id_; }
  // Bumps whenever the fallback chain changes, so cached layouts of this font go stale.
  uint32_t Version() const { return version_; }

  // Characters missing here are looked up in the fallbacks, in the order added. Null, this font itself or
  // a font whose chain already leads back here is refused (logged).
  void AddFallback(std::shared_ptr<Font> fallback);
  const std::vector<std::shared_ptr<Font>>& Fallbacks() const { return fallbacks_; }
  // This face first, then every fallback depth first, each once, at most kMaxChainFaces.
  std::vector<Font*> Chain();

  // 0 when the face has no glyph for the character.
  uint32_t GlyphIndex(char32_t codepoint) const;
  bool IsColor() const { return color_; }
  bool IsScalable() const { return scalable_; }
  int UnitsPerEm() const { return upem_; }
  // Font units, ascender up positive, descender negative.
  int Ascender() const { return ascender_; }
  int Descender() const { return descender_; }

  // Rasterises a glyph at `pixelSize` device pixels per em. False when the glyph cannot be loaded; a glyph
  // with no ink (a space) succeeds with an empty bitmap.
  bool Rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out);

  // Shaping handles for the layout code: the face at a scale of one unit per font unit, and one reusable
  // buffer per font.
  hb_font_t* ShapingFont() const { return hbFont_; }
  hb_buffer_t* ShapingBuffer() const { return hbBuffer_; }

 private:
  struct FreeTypeState;
  Font() = default;
  bool RasterizeBitmapStrike(uint32_t glyph, int pixelSize, GlyphBitmap& out);

  std::string name_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  std::unique_ptr<FreeTypeState> ft_;
  hb_font_t* hbFont_ = nullptr;
  hb_buffer_t* hbBuffer_ = nullptr;
  std::vector<std::shared_ptr<Font>> fallbacks_;
  uint32_t id_ = 0;
  uint32_t version_ = 0;
  int upem_ = 1000;
  int ascender_ = 800;
  int descender_ = -200;
  bool color_ = false;
  bool scalable_ = true;
  int strikeIndex_ = -1;
  int strikePpem_ = 0;
  int selectedPixelSize_ = 0;
};

}  // namespace engine
