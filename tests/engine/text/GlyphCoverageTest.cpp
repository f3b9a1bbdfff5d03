#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextShaper.h"
#include "tests/engine/text/ShippedFontsFixture.h"

namespace engine::testing {
namespace {

std::vector<std::string> LocaleStrings(const std::string& file) {
  std::ifstream in(std::string(VANTORA_SOURCE_DIR) + "/content/Resources/" + file);
  // With exceptions turned off, a missing or malformed file parses to a discarded value, which is
  // not an object. The caller then gets an empty list and its count check fails.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (!j.is_object() || !j.contains("Data")) return out;
  for (const auto& e : j["Data"]) out.push_back(e.value("LString", ""));
  return out;
}

bool HasInk(const GlyphBitmap& bm) {
  for (const Color32& p : bm.pixels)
    if (p.a > 128) return true;
  return false;
}

class GlyphCoverageTest : public ShippedFontsTest {};

TEST_F(GlyphCoverageTest, EveryCharacterOfTheAlphabeticLocaleFilesHasARealGlyph) {
  for (const char* file : {"Locale_en.json", "Locale_ru.json", "Locale_de.json", "Locale_fr.json", "Locale_es.json",
                           "Locale_pt.json", "Locale_it.json", "Locale_pl.json", "Locale_uk.json", "Locale_tr.json"}) {
    const std::vector<std::string> strings = LocaleStrings(file);
    ASSERT_GT(strings.size(), 20u) << file;
    std::set<char32_t> seen;
    for (const std::string& s : strings) {
      for (size_t pos = 0; pos < s.size();) {
        const char32_t c = DecodeUtf8(s, pos);
        ASSERT_NE(c, 0xFFFDu) << file << ": malformed text \"" << s << '"';
        if (!seen.insert(c).second) continue;
        // The main face itself covers the Latin and Cyrillic alphabets; the emoji face is only for emoji.
        EXPECT_NE(MainFont().GlyphIndex(c), 0u) << file << ": U+" << std::hex << uint32_t(c) << " missing";
      }
      for (const ShapedParagraph& p : ShapeText(MainFont(), s).paragraphs) {
        for (size_t k = 0; k < p.clusters.size(); ++k) {
          const ShapedCluster& cl = p.clusters[k];
          for (uint32_t g = cl.firstGlyph; g < cl.firstGlyph + cl.glyphCount; ++g) {
            EXPECT_NE(p.glyphs[g].glyph, 0u) << file << ": \"" << s << "\" byte " << cl.byteOffset;
            // French keeps its "!" and "?" off the word with a no-break space, which has no ink either.
            if (cl.space || s.compare(cl.byteOffset, 2, "\u00A0") == 0) continue;
            GlyphBitmap bm;
            ASSERT_TRUE(p.glyphs[g].font->Rasterize(p.glyphs[g].glyph, 44, bm));
            EXPECT_TRUE(HasInk(bm)) << file << ": \"" << s << "\" byte " << cl.byteOffset << " draws nothing";
          }
        }
      }
    }
    EXPECT_GT(seen.size(), 30u) << file;
  }
}

// Chinese, Japanese and Korean come from the CJK face the build cuts down to the locale files' characters: every
// character of those files must have survived the cut, and the Latin ones still come from the main face.
TEST_F(GlyphCoverageTest, EveryCharacterOfTheCjkLocaleFilesHasAGlyphInTheCutFace) {
  const std::string path = std::string(VANTORA_BINARY_DIR) + "/content/fonts/font_cjk.otf";
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  if (bytes.empty()) GTEST_SKIP() << path << " not built";
  std::string error;
  std::shared_ptr<Font> cjk = Font::FromBytes("font_cjk", bytes, error);
  ASSERT_NE(cjk, nullptr) << error;
  std::string why;
  std::shared_ptr<Font> main = LoadShippedFonts(why);
  ASSERT_NE(main, nullptr) << why;
  main->AddFallback(cjk);
  for (const char* file : {"Locale_ja.json", "Locale_ko.json", "Locale_zh.json"}) {
    const std::vector<std::string> strings = LocaleStrings(file);
    ASSERT_GT(strings.size(), 20u) << file;
    size_t fromCjk = 0;
    for (const std::string& s : strings) {
      for (const ShapedParagraph& p : ShapeText(*main, s).paragraphs) {
        for (const ShapedCluster& cl : p.clusters) {
          for (uint32_t g = cl.firstGlyph; g < cl.firstGlyph + cl.glyphCount; ++g) {
            EXPECT_NE(p.glyphs[g].glyph, 0u) << file << ": \"" << s << "\" byte " << cl.byteOffset;
            if (cl.space) continue;
            fromCjk += p.glyphs[g].font == cjk.get() ? 1 : 0;
            GlyphBitmap bm;
            ASSERT_TRUE(p.glyphs[g].font->Rasterize(p.glyphs[g].glyph, 44, bm));
            EXPECT_TRUE(HasInk(bm)) << file << ": \"" << s << "\" byte " << cl.byteOffset << " draws nothing";
          }
        }
      }
    }
    EXPECT_GT(fromCjk, 200u) << file;
  }
  // The language list names every language in its own script, whatever the language in use.
  for (const char* name : {"日本語", "한국어", "简体中文"})
    for (const ShapedParagraph& p : ShapeText(*main, name).paragraphs)
      for (const ShapedGlyph& g : p.glyphs) EXPECT_EQ(g.font, cjk.get()) << name;
}

TEST_F(GlyphCoverageTest, EmojiComeFromTheFallbackPerCluster) {
  // Counts are of shaped glyphs, not characters: the family is five code points but one glyph,
  // while "Hi " gives three main glyphs because its space counts.
  struct Case {
    const char* text;
    size_t emojiGlyphs;  // glyphs the colour face draws
    size_t mainGlyphs;
  };
  const Case cases[] = {
      {"Hi \U0001F600", 1, 3},                               // grinning face
      {"\U0001F44D\U0001F3FD", 1, 0},                        // thumbs up with a skin tone: one ligature
      {"\U0001F1F7\U0001F1FA!", 1, 1},                       // a flag from two regional indicators
      {"\u2764\uFE0F", 1, 0},                                // heart asking for emoji presentation
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, 0},  // family joined by zero-width joiners
      {"Молодец \U0001F389", 1, 8},
  };
  for (const Case& c : cases) {
    size_t emoji = 0, main = 0;
    for (const ShapedParagraph& p : ShapeText(MainFont(), c.text).paragraphs) {
      for (const ShapedGlyph& g : p.glyphs) {
        EXPECT_NE(g.glyph, 0u) << c.text;
        (g.font == &EmojiFont() ? emoji : main) += 1;
      }
    }
    EXPECT_EQ(emoji, c.emojiGlyphs) << c.text;
    EXPECT_EQ(main, c.mainGlyphs) << c.text;
  }
  GlyphAtlas atlas;
  const TextLayoutResult r = LayoutText(MainFont(), atlas, "Well done \U0001F600", {}, {1000, 100}, 1);
  // Four letters, four letters and the emoji make nine.
  ASSERT_EQ(r.glyphs.size(), 9u);  // the space has no quad
  for (size_t i = 0; i + 1 < r.glyphs.size(); ++i) EXPECT_FALSE(r.glyphs[i].colored);
  const GlyphQuad& e = r.glyphs.back();
  EXPECT_TRUE(e.colored);
  // Scaled to the text: about one em tall.
  EXPECT_NEAR(e.max.y - e.min.y, 44 * 128 / 109.0, 3);
}

}  // namespace
}  // namespace engine::testing
