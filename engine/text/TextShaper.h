#pragma once
// Turns text into glyphs: splits paragraphs, picks a face per character cluster (the font, else the first
// fallback that has the character), and shapes each run of one face. Positions stay in each face's font
// units so one shaping serves every size a layout tries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

struct ShapedGlyph {
  Font* font = nullptr;
  uint32_t glyph = 0;  // 0 is the face's "missing" glyph
  int32_t advance = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
};

struct ShapedCluster {
  uint32_t firstGlyph = 0;
  uint32_t glyphCount = 0;
  uint32_t byteOffset = 0;  // within the paragraph
  bool space = false;
  bool breakAfter = false;
};

struct ShapedParagraph {
  std::vector<ShapedGlyph> glyphs;
  std::vector<ShapedCluster> clusters;
};

struct ShapedText {
  std::vector<ShapedParagraph> paragraphs;
};

// `utf8` must be well formed (see SanitizeUtf8).
ShapedText ShapeText(Font& font, std::string_view utf8);

}  // namespace engine
