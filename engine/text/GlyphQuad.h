#pragma once
// One glyph of laid-out text: where to draw it and which part of which atlas page to draw.
#include "engine/math/MathTypes.h"

namespace engine {

struct GlyphQuad {
  // Box units, origin at the top-left corner of the box, y down.
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  // Texture coordinates at `min` (the top-left corner) and at `max` (bottom-right).
  Vec2 uvMin{0, 0};
  Vec2 uvMax{0, 0};
  int page = 0;          // index into GlyphAtlas::Pages()
  bool colored = false;  // a colour glyph (emoji): draw it untinted
};

}  // namespace engine
