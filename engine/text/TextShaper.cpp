#include "engine/text/TextShaper.h"

#include <hb.h>

#include <string_view>

#include "engine/core/Utf8.h"
#include "engine/text/Font.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007); }
bool BreaksAfter(char32_t c) {
  return IsSpace(c) || c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014 || c == 0x200B;
}

// Chinese and Japanese write without spaces: a line may break between any two of their characters, except
// before closing marks and small kana and after opening brackets. Korean breaks at its spaces.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}
bool NeverStartsLine(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"、。，．！？）」』】〕〉》：；ー・…々ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ!?.,:;)]}";
  return kMarks.find(c) != std::u32string_view::npos;
}
bool NeverEndsLine(char32_t c) {
  static constexpr std::u32string_view kMarks = U"（「『【〔〈《([{";
  return kMarks.find(c) != std::u32string_view::npos;
}

// Characters that never start a cluster of their own: they are drawn by the face of the character before.
bool ContinuesCluster(char32_t c, char32_t previous, bool previousIsRegional) {
  if (previous == 0x200D) return true;  // the character a zero-width joiner joins
  if (c == 0x200D || c == 0x20E3) return true;
  if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;  // variation selectors
  if (c >= 0x1F3FB && c <= 0x1F3FF) return true;                                    // skin tones
  if (c >= 0xE0020 && c <= 0xE007F) return true;                                    // tag characters
  if (c >= 0x1F1E6 && c <= 0x1F1FF && previousIsRegional) return true;              // second half of a flag
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

struct CharRun {
  uint32_t begin = 0;
  uint32_t end = 0;
  Font* font = nullptr;
};

// Runs of one face over a paragraph, the face chosen by each cluster's first character. A cluster that asks
// for emoji presentation goes to a colour face first.
std::vector<CharRun> Itemize(const std::vector<Font*>& chain, std::string_view para) {
  std::vector<CharRun> runs;
  char32_t previous = 0;
  bool previousRegional = false;
  Font* clusterFont = chain.front();
  for (size_t pos = 0; pos < para.size();) {
    const size_t start = pos;
    const char32_t c = DecodeUtf8(para, pos);
    const bool regional = c >= 0x1F1E6 && c <= 0x1F1FF;
    if (start == 0 || !ContinuesCluster(c, previous, previousRegional)) {
      // An emoji presentation selector right after the character asks for a colour face first.
      size_t peek = pos;
      const bool emoji = peek < para.size() && DecodeUtf8(para, peek) == 0xFE0F;
      clusterFont = chain.front();
      if (emoji || chain.front()->GlyphIndex(c) == 0) {
        Font* pick = nullptr;
        for (Font* f : chain) {
          if (f->GlyphIndex(c) == 0) continue;
          if (!pick) pick = f;
          if (!emoji || f->IsColor()) {
            pick = f;
            break;
          }
        }
        if (pick) clusterFont = pick;
      }
      previousRegional = regional;
    } else {
      previousRegional = false;
    }
    previous = c;
    if (runs.empty() || runs.back().font != clusterFont) {
      runs.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(pos), clusterFont});
    } else {
      runs.back().end = static_cast<uint32_t>(pos);
    }
  }
  return runs;
}

void ShapeParagraph(const std::vector<Font*>& chain, std::string_view para, ShapedParagraph& out) {
  for (const CharRun& run : Itemize(chain, para)) {
    hb_buffer_t* buf = run.font->ShapingBuffer();
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf8(buf, para.data(), static_cast<int>(para.size()), run.begin,
                       static_cast<int>(run.end - run.begin));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(run.font->ShapingFont(), buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned i = 0; i < count; ++i) {
      const bool newCluster = i == 0 || info[i].cluster != info[i - 1].cluster;
      if (newCluster) {
        ShapedCluster cl;
        cl.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        cl.byteOffset = info[i].cluster;
        out.clusters.push_back(cl);
      }
      ++out.clusters.back().glyphCount;
      out.glyphs.push_back({run.font, info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
    }
  }
  // Break properties from the characters each cluster covers.
  for (size_t k = 0; k < out.clusters.size(); ++k) {
    ShapedCluster& cl = out.clusters[k];
    size_t p = cl.byteOffset;
    const char32_t first = DecodeUtf8(para, p);
    cl.space = IsSpace(first);
    size_t end = k + 1 < out.clusters.size() ? out.clusters[k + 1].byteOffset : para.size();
    if (end <= cl.byteOffset) end = p;  // right-to-left runs: only the first character is known
    char32_t last = first;
    for (size_t q = p; q < end && q < para.size();) last = DecodeUtf8(para, q);
    cl.breakAfter = BreaksAfter(last);
    if (!cl.breakAfter && k + 1 < out.clusters.size()) {
      size_t n = out.clusters[k + 1].byteOffset;
      const char32_t next = DecodeUtf8(para, n);
      cl.breakAfter = (IsIdeographic(last) || IsIdeographic(next)) && !IsSpace(next) && !NeverStartsLine(next) &&
                      !NeverEndsLine(last);
    }
  }
}

}  // namespace

ShapedText ShapeText(Font& font, std::string_view utf8) {
  ShapedText out;
  const std::vector<Font*> chain = font.Chain();
  size_t start = 0;
  while (true) {
    const size_t nl = utf8.find('\n', start);
    const std::string_view para =
        utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    ShapeParagraph(chain, para, out.paragraphs.emplace_back());
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace engine
