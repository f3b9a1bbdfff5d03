/*
 * Checks font loading, rasterising and fallback chains, partly with made-up bytes and partly with
 * font files installed on the machine. Tests that need an installed font skip themselves, or leave
 * out that part, when it is not found. Failures of loading are judged by a null result together
 * with the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/text/Font.h"
#include "tests/support/TestFonts.h"

namespace engine {
namespace {

using testing::FindPackagedFont;
using testing::kEmojiFontFile;
using testing::kMainFontFile;
using testing::ReadFileBytes;

// Bytes that must be refused. The name is also passed as the font's name, which the sfnt case then
// looks for in the error.
struct BadBytesCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* errorPart;
};

TEST(FontTest, BadBytesGiveNullAndAnError) {
  std::vector<uint8_t> truncated;
  // Without the installed font the vector stays empty and only the cut-file part is left out; the
  // other cases still run.
  if (const std::string path = FindPackagedFont(kMainFontFile); !path.empty()) {
    truncated = ReadFileBytes(path);
    truncated.resize(600);  // the table directory survives, the tables do not
  }
  std::vector<uint8_t> sfntHeaderOnly = {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x80, 0x00, 0x02, 0x00, 0x10};
  const BadBytesCase cases[] = {
      {"empty", {}, "no bytes"},
      {"text", std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}), "not a readable font"},
      {"png signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0}, "not a readable font"},
      {"sfnt header without tables", sfntHeaderOnly, "Font \"sfnt header without tables\""},
      {"too large", std::vector<uint8_t>(Font::kMaxFileBytes + 1, 0), "over the limit"},
  };
  for (const BadBytesCase& c : cases) {
    // A new string for each case, so a message left from the previous one cannot satisfy the
    // check.
    std::string error;
    EXPECT_EQ(Font::FromBytes(c.name, c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
  if (!truncated.empty()) {
    std::string error;
    auto font = Font::FromBytes("truncated", truncated, error);
    // FreeType may accept the header of a cut file; if it does, using it must stay safe.
    if (font) {
      GlyphBitmap bm;
      font->Rasterize(font->GlyphIndex('A'), 32, bm);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(FontTest, ShippedFacesLoad) {
  std::string why;
  auto main = testing::LoadPackagedFont(kMainFontFile, why);
  if (!main) GTEST_SKIP() << why;
  auto emoji = testing::LoadPackagedFont(kEmojiFontFile, why);
  if (!emoji) GTEST_SKIP() << why;
  EXPECT_TRUE(main->IsScalable());
  EXPECT_FALSE(main->IsColor());
  EXPECT_FALSE(emoji->IsScalable());
  EXPECT_TRUE(emoji->IsColor());
  EXPECT_NE(main->GlyphIndex(U'Ж'), 0u);
  // Glyph index 0 means that the font has no glyph for the character, which is what makes a
  // fallback font necessary.
  EXPECT_EQ(main->GlyphIndex(U'\U0001F600'), 0u);
  EXPECT_NE(emoji->GlyphIndex(U'\U0001F600'), 0u);
  EXPECT_NE(main->Id(), emoji->Id());

  // The colour strike is scaled to the asked size, in colour.
  GlyphBitmap bm;
  ASSERT_TRUE(emoji->Rasterize(emoji->GlyphIndex(U'\U0001F600'), 40, bm));
  EXPECT_TRUE(bm.colored);
  // 40 * 128 / 109 is about 46.97, so heights from 45 to 48 pass.
  EXPECT_NEAR(bm.height, 40 * 128 / 109.0, 2);
  // Reuses the bitmap that just held a colour glyph, so colored must be set back to false and not
  // merely left alone.
  ASSERT_TRUE(main->Rasterize(main->GlyphIndex('H'), 40, bm));
  EXPECT_FALSE(bm.colored);
  EXPECT_GT(bm.height, 20);
  EXPECT_LT(bm.height, 40);
}

TEST(FontTest, FallbackChainRefusesLoops) {
  std::string why;
  auto a = testing::LoadPackagedFont(kMainFontFile, why);
  if (!a) GTEST_SKIP() << why;
  // Three separate objects from one file: loops are judged by object, not by file, so linking a to
  // b is accepted.
  auto b = testing::LoadPackagedFont(kMainFontFile, why);
  auto c = testing::LoadPackagedFont(kMainFontFile, why);
  ScopedLogCapture log;
  a->AddFallback(b);
  b->AddFallback(c);
  // Taken after the valid links are made, so it shows that a refused call leaves the version as it
  // was.
  const uint32_t version = c->Version();
  c->AddFallback(a);  // c -> a -> b -> c
  c->AddFallback(c);
  c->AddFallback(nullptr);
  EXPECT_EQ(c->Version(), version);
  EXPECT_TRUE(c->Fallbacks().empty());
  // One refusal each for the loop through a, for the font itself and for null.
  EXPECT_EQ(log->Count("refused"), 3u);
  // The chain starts with the font itself and follows fallbacks of fallbacks: a names only b, yet
  // c is reached too.
  EXPECT_EQ(a->Chain(), (std::vector<Font*>{a.get(), b.get(), c.get()}));
  // Breaking the cycle: it is the same object, not another copy of it; no infinite walk.
  EXPECT_EQ(b->Chain().size(), 2u);
}

}  // namespace
}  // namespace engine
