#pragma once
// Lays a UTF-8 text out in a box: shaping, wrapping, alignment, best fit, and glyph quads from the atlas.
#include <cstddef>
#include <string_view>

#include "engine/math/MathTypes.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayoutResult.h"
#include "engine/text/TextStyle.h"

namespace engine {

// Text longer than this (bytes of UTF-8) is cut at a character boundary and the result marked truncated.
constexpr size_t kMaxLayoutTextBytes = 16 * 1024;
// Sizes are clamped to this range of box units; pixelScale to [kMinPixelScale, kMaxPixelScale].
constexpr float kMinTextSize = 1;
constexpr float kMaxTextSize = 1024;
constexpr float kMinPixelScale = 1.f / 64;
constexpr float kMaxPixelScale = 16;

// `box` and the style's sizes are in box units; quads come back in them, origin top-left, y down. Glyphs are
// rasterised at size * pixelScale device pixels and placed on whole device pixels, so the text stays crisp
// when one box unit is drawn as pixelScale pixels. The result is cached in the atlas per (font, text,
// style, box, scale); a repeated call costs a lookup. Never fails: bad values are clamped, missing glyphs
// draw the face's "missing" glyph, glyphs without room in the atlas are left out (logged).
TextLayoutResult LayoutText(Font& font, GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style, Vec2 box,
                            float pixelScale);

}  // namespace engine
