/*
 * Turns a string into positioned glyph quads. Inputs are clamped first, then the atlas's layout
 * cache is asked, and on a miss the text is sanitised, shaped once, measured and placed. Shaped
 * advances are in font units, so best fit can re-break the same shaping at many sizes. Line
 * breaking and pen movement use integer 26.6 device pixels, and dividing by pixelScale brings the
 * results back to box units. The atlas is shared state: BeginUse comes before the Get calls, and
 * the epoch is read after the last of them.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Utf8.h"
#include "engine/log/Log.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextShaper.h"

namespace engine {
namespace {

// NaN needs the finite check because std::clamp would let it through. The fallback is returned
// unclamped, so it must already lie in range.
float Clean(float v, float fallback, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

// Font units of `font` to 26.6 device pixels at `pixels` per em.
int64_t To26(int32_t units, const Font& font, double pixels) {
  // With 1000 units per em, an advance of 500 at 20 pixels is 10 pixels, stored as 640.
  return static_cast<int64_t>(std::llround(units * pixels * 64.0 / font.UnitsPerEm()));
}

// The span's indices count clusters within this paragraph, not within the whole text.
struct LineRef {
  size_t paragraph = 0;
  LineSpan span;
};

// The advances are kept so that placement moves the pen by exactly the widths the line breaker
// saw.
struct Measured {
  std::vector<LineRef> lines;
  std::vector<std::vector<int64_t>> advances;  // per paragraph, per cluster, 26.6 device pixels
  float width = 0;                             // box units
  float height = 0;                            // box units
  bool fits = true;
  bool cutWord = false;  // some word was wider than the box and had to be broken
};

// Breaks every paragraph at one candidate size. Nothing here touches the atlas, so best fit can
// probe sizes without rasterising glyphs.
Measured Measure(const ShapedText& shaped, float size, const TextStyle& style, Vec2 box, float scale) {
  Measured m;
  const double px = static_cast<double>(size) * scale;
  // Rounded down so a line never gains a fraction of a unit: 100.3 pixels is 6419.2, used as 6419.
  const int64_t maxWidth = static_cast<int64_t>(std::floor(static_cast<double>(box.x) * scale * 64.0));
  int64_t widest = 0;
  std::vector<BreakItem> items;
  for (size_t p = 0; p < shaped.paragraphs.size(); ++p) {
    const ShapedParagraph& para = shaped.paragraphs[p];
    std::vector<int64_t>& adv = m.advances.emplace_back();
    items.clear();
    for (const ShapedCluster& cl : para.clusters) {
      // Each glyph is rounded before summing, just as the placement loop steps its pen, so the two
      // totals agree.
      int64_t a = 0;
      for (uint32_t g = cl.firstGlyph; g < cl.firstGlyph + cl.glyphCount; ++g) {
        a += To26(para.glyphs[g].advance, *para.glyphs[g].font, px);
      }
      adv.push_back(a);
      items.push_back({a, cl.space, cl.breakAfter});
    }
    // An empty paragraph still yields one line, so blank lines add to the height.
    for (const LineSpan& span : BreakLines(items, maxWidth, style.wrap)) {
      widest = std::max(widest, span.width);
      m.cutWord = m.cutWord || span.cutWord;
      m.lines.push_back({p, span});
    }
  }
  m.width = static_cast<float>(widest / 64.0 / scale);
  m.height = static_cast<float>(m.lines.size()) * size * style.lineSpacing;
  // Absorbs rounding in the conversion to float box units, so text exactly as wide as the box
  // still fits.
  constexpr float kSlack = 0.01f;
  m.fits = m.width <= box.x + kSlack && m.height <= box.y + kSlack;
  return m;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, GlyphAtlas& atlas, std::string_view utf8, const TextStyle& styleIn, Vec2 box,
                            float pixelScale) {
  TextStyle style = styleIn;
  style.size = Clean(style.size, 44, kMinTextSize, kMaxTextSize);
  style.minSize = Clean(style.minSize, kMinTextSize, kMinTextSize, kMaxTextSize);
  // Falls back to `size`, which therefore has to be cleaned first.
  style.maxSize = Clean(style.maxSize, style.size, kMinTextSize, kMaxTextSize);
  if (style.minSize > style.maxSize) std::swap(style.minSize, style.maxSize);
  style.lineSpacing = Clean(style.lineSpacing, 1.25f, 0.f, 16.f);
  box.x = Clean(box.x, 0, 0, 1e6f);
  box.y = Clean(box.y, 0, 0, 1e6f);
  pixelScale = Clean(pixelScale, 1, kMinPixelScale, kMaxPixelScale);

  // Texts far past the limit are laid out (cut) every time rather than copied into a key.
  const bool cacheable = utf8.size() <= 4 * kMaxLayoutTextBytes;
  // Any change down the fallback chain changes which faces draw the text.
  uint32_t chainVersion = 0;
  for (const Font* f : font.Chain()) chainVersion = chainVersion * 31 + f->Id() * 7 + f->Version();
  // Built from the cleaned values, so requests that clamp alike share an entry. A NaN left in
  // would never compare equal, and its entry could never be found.
  TextLayoutKey key{font.Id(), chainVersion, cacheable ? std::string(utf8) : std::string(), style, box, pixelScale};
  if (cacheable) {
    if (const TextLayoutCache::Entry* hit = atlas.LayoutCache().Find(key)) {
      // A hit makes no Get calls, so the sizes its quads rely on are reported to the atlas here.
      for (uint64_t s : hit->sizes) atlas.Touch(s);
      return hit->result;
    }
  }

  atlas.BeginUse();
  TextLayoutResult result;
  const std::string text = SanitizeUtf8(utf8, kMaxLayoutTextBytes, result.truncated);
  if (result.truncated) {
    Log::Warning("Text layout: a text of " + std::to_string(utf8.size()) + " bytes was cut to " +
                 std::to_string(text.size()));
  }
  const ShapedText shaped = ShapeText(font, text);

  // Best fit: the largest whole size that fits without breaking a word, by bisection (fitting only gets
  // harder as the size grows). When even the smallest size does not, the smallest it is.
  float size = style.size;
  if (style.bestFit) {
    const auto fits = [&](int s) {
      const Measured t = Measure(shaped, static_cast<float>(s), style, box, pixelScale);
      return t.fits && !t.cutWord;
    };
    // Rounding inwards keeps to whole sizes: 10.5 to 20.7 searches 11 to 20. A range holding no
    // whole number, such as 10.2 to 10.8, gives 11 and 10, and `hi` is then raised to 11.
    int lo = static_cast<int>(std::ceil(style.minSize)), hi = static_cast<int>(std::floor(style.maxSize));
    if (hi < lo) hi = lo;
    if (fits(hi)) {
      size = static_cast<float>(hi);
    } else {
      // `hi` is known not to fit, while `lo` fits or is the untried minimum. From 10 to 20 with 13
      // the largest that fits, the probes 15, 12, 13 and 14 end with `lo` at 13.
      while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
      }
      size = static_cast<float>(lo);
    }
  }
  // Measured afresh because the last size probed need not be the one chosen.
  const Measured m = Measure(shaped, size, style, box, pixelScale);
  result.fontSize = size;
  result.size = {m.width, m.height};
  result.lineCount = static_cast<int>(m.lines.size());
  result.overflowed = !m.fits;

  const double px = static_cast<double>(size) * pixelScale;
  const float lineHeight = size * style.lineSpacing;
  const float ascent = static_cast<float>(font.Ascender()) * size / font.UnitsPerEm();
  const float descent = static_cast<float>(-font.Descender()) * size / font.UnitsPerEm();
  // Spreads the spare line height evenly above and below the glyphs. A line height of 50 with
  // ascent 32 and descent 8 leaves 5 on each side, so the baseline lies 37 below the line's top.
  // Tight spacing makes this negative.
  const float halfLeading = (lineHeight - (ascent + descent)) / 2;
  float top = 0;
  // Text taller than the box gets a negative top: centred text spills out at both ends,
  // bottom-aligned text only above.
  if (style.align.vertical == VerticalAlign::Middle) top = (box.y - m.height) / 2;
  if (style.align.vertical == VerticalAlign::Bottom) top = box.y - m.height;

  const int bucket = GlyphAtlas::SizeBucket(static_cast<float>(px));
  // Stretches bitmaps from the bucket's size to the wanted one; a bucket of 32 drawn at 40 pixels
  // would give 1.25.
  const double bucketScale = px / bucket;
  std::vector<uint64_t> sizesUsed;
  bool complete = true;  // a glyph left out for want of room is tried again next time, not cached away
  for (size_t li = 0; li < m.lines.size(); ++li) {
    const LineRef& line = m.lines[li];
    const ShapedParagraph& para = shaped.paragraphs[line.paragraph];
    const std::vector<int64_t>& adv = m.advances[line.paragraph];
    const float width = static_cast<float>(line.span.width / 64.0 / pixelScale);
    float left = 0;
    if (style.align.horizontal == HorizontalAlign::Center) left = (box.x - width) / 2;
    if (style.align.horizontal == HorizontalAlign::Right) left = box.x - width;
    // Computed from the line index rather than added up, so rounding to whole pixels never
    // accumulates down the text.
    const double baseline = std::round((top + static_cast<float>(li) * lineHeight + halfLeading + ascent) * pixelScale);
    // The pen keeps its 26.6 fraction; only each glyph's final position is rounded.
    int64_t pen = std::llround(static_cast<double>(left) * pixelScale * 64.0);
    for (size_t c = line.span.begin; c < line.span.end; ++c) {
      const ShapedCluster& cl = para.clusters[c];
      int64_t glyphPen = pen;
      for (uint32_t g = cl.firstGlyph; g < cl.firstGlyph + cl.glyphCount; ++g) {
        const ShapedGlyph& sg = para.glyphs[g];
        const AtlasGlyph ag = atlas.Get(*sg.font, sg.glyph, bucket);
        // Fallback faces can mix within one text, so sizes are gathered per face, each once.
        const uint64_t sizeKey = GlyphAtlas::SizeKey(sg.font->Id(), bucket);
        if (std::find(sizesUsed.begin(), sizesUsed.end(), sizeKey) == sizesUsed.end()) sizesUsed.push_back(sizeKey);
        complete = complete && !ag.noRoom;
        // A negative page gives no quad, but the pen still advances, so later glyphs keep their
        // places.
        if (ag.page >= 0) {
          const double r = bucketScale;
          const double ox = std::round((glyphPen + To26(sg.xOffset, *sg.font, px)) / 64.0);
          // Subtracted because font offsets point up while box y points down.
          const double oy = baseline - std::round(To26(sg.yOffset, *sg.font, px) / 64.0);
          const double x0 = ox + ag.left * r, y0 = oy - ag.top * r;
          GlyphQuad q;
          q.min = {static_cast<float>(x0 / pixelScale), static_cast<float>(y0 / pixelScale)};
          q.max = {static_cast<float>((x0 + ag.width * r) / pixelScale),
                   static_cast<float>((y0 + ag.height * r) / pixelScale)};
          q.uvMin = ag.uvMin;
          q.uvMax = ag.uvMax;
          q.page = ag.page;
          q.colored = ag.colored;
          result.glyphs.push_back(q);
        }
        glyphPen += To26(sg.advance, *sg.font, px);
      }
      pen += adv[c];
    }
  }
  // Read after the last Get so that it reflects any change those calls made.
  result.atlasEpoch = atlas.Epoch();
  if (cacheable && complete) atlas.LayoutCache().Store(std::move(key), {result, std::move(sizesUsed)});
  return result;
}

}  // namespace engine
