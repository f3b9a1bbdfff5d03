#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "tests/support/TestFonts.h"

namespace engine::testing {
namespace {

// Damaged copies of a real font file either fail to load with an error or load and lay text out safely
// (the sanitizers watch every read).
TEST(CorruptFontTest, DamagedFilesLoadSafelyOrNotAtAll) {
  for (const TestFontFile& file : {kMainFontFile, kEmojiFontFile}) {
    const std::string path = FindPackagedFont(file);
    if (path.empty()) GTEST_SKIP() << file.fileName << " not installed (Debian package " << file.package << ")";
    const std::vector<uint8_t> original = ReadFileBytes(path);
    ASSERT_GT(original.size(), 4096u);
    std::mt19937 rng(1234);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 12; ++round) {
      std::vector<uint8_t> bytes = original;
      // Now and then the table directory and headers too, where lengths and offsets live.
      std::uniform_int_distribution<size_t> head(0, 1023), anywhere(0, bytes.size() - 1);
      for (int i = 0; i < (round % 2) * 3; ++i) bytes[head(rng)] = static_cast<uint8_t>(rng());
      for (int i = 0; i < 200; ++i) bytes[anywhere(rng)] = static_cast<uint8_t>(rng());
      if (round % 4 == 3) bytes.resize(bytes.size() / (round + 1));
      std::string error;
      auto font = Font::FromBytes("damaged", std::move(bytes), error);
      if (!font) {
        EXPECT_FALSE(error.empty());
        ++refused;
        continue;
      }
      ++loaded;
      GlyphAtlas atlas;
      TextStyle style;
      style.bestFit = true;
      const TextLayoutResult r = LayoutText(*font, atlas, "Hello Привет \U0001F600 wrap me", style, {300, 200}, 1.5f);
      EXPECT_GE(r.lineCount, 1);
    }
    EXPECT_EQ(loaded + refused, 12);
    RecordProperty(std::string(file.fileName) + "_loaded", loaded);
  }
}

}  // namespace
}  // namespace engine::testing
