/*
 * Checks how emoji code points are read from text and printed back, and how the font draws them as
 * pictures. The parser needs no font, so its test runs on any machine, while the fixture opens an
 * EmojiSource per test and skips when the font is absent. The last test joins both halves: it
 * walks pictures.json, turns each entry into code points, directly or through a scene file, and
 * asks the font for every glyph.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log/Log.h"
#include "tools/baker/core/EmojiSource.h"
#include "tools/baker/core/SceneDescription.h"

namespace baker {
namespace {

TEST(EmojiSourceTest, ParsesCodepoints) {
  // 110000 is one past the last Unicode code point, 10FFFF, and 1F98A1F lies far beyond it. Zero
  // and a bare prefix are refused as well.
  const std::pair<const char*, std::optional<uint32_t>> cases[] = {
      {"1F98A", 0x1F98A},  {"U+1F98A", 0x1F98A},      {"u+1f98a", 0x1F98A},  {"26BD", 0x26BD},
      {"", std::nullopt},  {"U+", std::nullopt},      {"fox", std::nullopt}, {"110000", std::nullopt},
      {"0", std::nullopt}, {"1F98A1F", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseCodepoint(text), want) << text;
  EXPECT_EQ(FormatCodepoint(0x1F98A), "1F98A");
  EXPECT_EQ(FormatCodepoint(0x26BD), "26BD");
}

class EmojiFontTest : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, so the bodies use font_ without checking it.
  void SetUp() override {
    if (!font_.IsOpen()) GTEST_SKIP() << "emoji font not installed";
  }
  EmojiSource font_;
};

TEST_F(EmojiFontTest, RendersTheFoxInColourOnTransparency) {
  const std::optional<Image> fox = font_.Render(0x1F98A);
  ASSERT_TRUE(fox);
  EXPECT_EQ(fox->width, 136);
  EXPECT_EQ(fox->height, 128);
  EXPECT_EQ(fox->At(0, 0)[3], 0);
  const uint8_t* mid = fox->At(68, 50);
  EXPECT_EQ(mid[3], 255);
  // Orange fur: red well above blue. A swapped BGRA order would show blue.
  EXPECT_GT(mid[0], mid[2] + 80);
}

TEST_F(EmojiFontTest, MissingGlyphIsLogged) {
  engine::ScopedLogCapture cap;
  // U+E000 opens Unicode's private use area, so no standard emoji sits there.
  EXPECT_FALSE(font_.HasGlyph(0xE000));
  EXPECT_FALSE(font_.Render(0xE000));
  EXPECT_TRUE(cap->Contains("no emoji glyph for U+E000", engine::LogLevel::Error));
}

TEST_F(EmojiFontTest, EveryProposedPictureExistsOnce) {
  std::ifstream in(std::string(VANTORA_SOURCE_DIR) + "/content/art/pictures.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  const auto& pics = doc.at("pictures");
  ASSERT_GE(pics.size(), 3u);
  std::set<std::string> uids;
  // Filled only by single-emoji entries: a scene continues before the insert, so its subjects may
  // repeat a picture.
  std::set<uint32_t> codepoints;
  for (size_t i = 0; i < pics.size(); ++i) {
    const std::string uid = pics[i].at("uid");
    EXPECT_TRUE(uids.insert(uid).second) << "duplicate uid " << uid;
    if (pics[i].contains("scene")) {
      // A scene: its description reads, and the font has every subject.
      const std::string name = pics[i].at("scene");
      ASSERT_TRUE(IsSceneName(name)) << uid;
      const auto scene =
          ReadSceneDescription(std::string(VANTORA_SOURCE_DIR) + "/content/art/scenes/" + name + ".scene.json");
      ASSERT_TRUE(scene) << uid;
      for (const SceneSubject& subject : scene->subjects) EXPECT_TRUE(font_.HasGlyph(subject.codepoint)) << uid;
      EXPECT_FALSE(pics[i].value("tutorial", false)) << uid;
      continue;
    }
    const std::optional<uint32_t> cp = ParseCodepoint(pics[i].at("emoji"));
    ASSERT_TRUE(cp) << uid;
    EXPECT_TRUE(font_.HasGlyph(*cp)) << uid;
    EXPECT_TRUE(codepoints.insert(*cp).second) << "duplicate picture " << uid;
    // The tutorial pictures lead the list, and only they are marked.
    EXPECT_EQ(pics[i].value("tutorial", false), i < 3) << uid;
  }
  EXPECT_TRUE(pics[0]["uid"] == "fox" || pics[1]["uid"] == "fox" || pics[2]["uid"] == "fox");
}

}  // namespace
}  // namespace baker
