#pragma once
// The outcome of laying out a text in a box.
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/text/GlyphQuad.h"

namespace engine {

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;
  float fontSize = 0;  // the size used (the best-fit choice when best fit is on)
  Vec2 size{0, 0};     // extent of the lines (widest line without trailing spaces, lines x line height)
  int lineCount = 0;
  bool overflowed = false;  // the lines do not fit the box (even at the minimum size, for best fit)
  bool truncated = false;   // the text was longer than the layout accepts; only its start was laid out
  // GlyphAtlas::Epoch() when laid out. Once the atlas epoch moves on, the quads may point at evicted glyphs:
  // lay the text out again.
  uint64_t atlasEpoch = 0;
};

}  // namespace engine
