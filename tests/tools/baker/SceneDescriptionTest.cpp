/*
 * Pins down how ParseSceneDescription reads a scene's JSON, what it refuses and how it words each
 * refusal. One full description is checked field by field; then a table of faulty texts is parsed
 * one at a time with the log captured, each expecting an empty result and an error that names the
 * place of the fault. The last test covers ParseHexColour and IsSceneName by themselves.
 */
#include "tools/baker/core/SceneDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace baker {
namespace {

TEST(SceneDescriptionTest, ReadsEveryField) {
  // The text uses both spellings of a code point, "26F5" and "U+2601", and both colour lengths:
  // six digits give alpha 255, eight carry their own, here 0x80. The second subject leaves out
  // size and flip to reach their defaults.
  const auto scene = ParseSceneDescription(R"({
    "comment": "a boat on waves under a cloud", "size": 256,
    "backdrop": {"shape": "rounded", "colour": "#CFEAFF",
                 "bands": [{"colour": "#3F8FD880", "from": 0.6, "to": 1, "wave": 0.03, "waves": 3}]},
    "subjects": [{"emoji": "26F5", "at": [0.4, 0.55], "size": 0.5, "flip": true}, {"emoji": "U+2601", "at": [0.7, 0.2]}]
  })",
                                           "boat");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->size, 256);
  EXPECT_EQ(scene->shape, BackdropShape::Rounded);
  EXPECT_EQ(scene->backdrop[0], 0xCF);
  EXPECT_EQ(scene->backdrop[3], 255);
  ASSERT_EQ(scene->bands.size(), 1u);
  EXPECT_EQ(scene->bands[0].rgba[2], 0xD8);
  EXPECT_EQ(scene->bands[0].rgba[3], 0x80);
  EXPECT_FLOAT_EQ(scene->bands[0].from, 0.6f);
  EXPECT_FLOAT_EQ(scene->bands[0].wave, 0.03f);
  EXPECT_FLOAT_EQ(scene->bands[0].waves, 3.f);
  ASSERT_EQ(scene->subjects.size(), 2u);
  EXPECT_EQ(scene->subjects[0].codepoint, 0x26F5u);
  EXPECT_FLOAT_EQ(scene->subjects[0].x, 0.4f);
  EXPECT_FLOAT_EQ(scene->subjects[0].y, 0.55f);
  EXPECT_FLOAT_EQ(scene->subjects[0].size, 0.5f);
  EXPECT_TRUE(scene->subjects[0].flip);
  EXPECT_EQ(scene->subjects[1].codepoint, 0x2601u);
  EXPECT_FLOAT_EQ(scene->subjects[1].size, 0.5f) << "the default size";
  EXPECT_FALSE(scene->subjects[1].flip);
}

TEST(SceneDescriptionTest, FaultsNameTheirPlace) {
  struct Case {
    std::string text;
    std::string error;
  };
  // One valid subject without the outer braces, so that a row can put a faulty member in front of
  // it and the text holds no other fault.
  const std::string one = R"("subjects": [{"emoji": "1F3E0", "at": [0.5, 0.5]}])";
  std::string nine = R"({"subjects": [)";
  for (int i = 0; i < 9; ++i) nine += std::string(i ? "," : "") + R"({"emoji": "1F3E0", "at": [0.5, 0.5]})";
  nine += "]}";
  // The leading "s" is the label passed to the parser, and indexes in the path count from zero.
  // The last row is 65537 spaces, which is no JSON either, yet it expects the length message: the
  // size is judged ahead of the content.
  const Case cases[] = {
      {"not json", "s: not JSON"},
      {"[]", "s: expected an object"},
      {R"({"subject": []})", "s: unknown key \"subject\""},
      {R"({"subjects": []})", "s: subjects: expected an array of at least one subject"},
      {nine, "s: subjects: at most 8 subjects"},
      {R"({"size": 32, )" + one + "}", "s: size: expected a number from 64 to 2048"},
      {R"({"size": "big", )" + one + "}", "s: size: expected a number"},
      {R"({"backdrop": {"shape": "star", "colour": "#FFFFFF"}, )" + one + "}",
       "s: backdrop.shape: expected \"none\", \"circle\", \"square\" or \"rounded\""},
      {R"({"backdrop": {"shape": "circle"}, )" + one + "}", "s: backdrop: missing \"colour\""},
      {R"({"backdrop": {"shape": "circle", "colour": "#FFF"}, )" + one + "}",
       "s: backdrop.colour: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {R"({"backdrop": {"bands": [{"colour": "#00FF00", "from": 0.8, "to": 0.5}]}, )" + one + "}",
       "s: backdrop.bands[0]: \"from\" must be above \"to\""},
      {R"({"backdrop": {"bands": [{"colour": "#00FF00", "from": 0.5, "wave": 0.5}]}, )" + one + "}",
       "s: backdrop.bands[0].wave: expected a number from 0 to 0.25"},
      {R"({"backdrop": {"bands": [{"colour": "#00FF00", "height": 1}]}, )" + one + "}",
       "s: backdrop.bands[0]: unknown key \"height\""},
      {R"({"subjects": [{"emoji": "house", "at": [0.5, 0.5]}]})", "s: subjects[0].emoji: expected a code point"},
      {R"({"subjects": [{"emoji": "1F3E0"}]})", "s: subjects[0].at: expected [x, y]"},
      {R"({"subjects": [{"emoji": "1F3E0", "at": [1.5, 0.5]}]})", "s: subjects[0].at: expected x and y from 0 to 1"},
      {R"({"subjects": [{"emoji": "1F3E0", "at": [0.5, 0.5], "size": 0}]})",
       "s: subjects[0].size: expected a number from 0.05 to 1"},
      {R"({"subjects": [{"emoji": "1F3E0", "at": [0.5, 0.5], "flip": 1}]})",
       "s: subjects[0].flip: expected true or false"},
      {R"({"subjects": [{"emoji": "1F3E0", "at": [0.5, 0.5], "angle": 10}]})", "s: subjects[0]: unknown key \"angle\""},
      {std::string(kMaxSceneFileBytes + 1, ' '), "s: larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    // A fresh capture for each row, so a message logged for an earlier one cannot satisfy this
    // check.
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(ParseSceneDescription(c.text, "s"));
    EXPECT_TRUE(cap->Contains("baker: " + c.error, engine::LogLevel::Error)) << c.error;
  }
}

TEST(SceneDescriptionTest, ColoursAndNames) {
  struct Colour {
    const char* text;
    bool ok;
    uint8_t rgba[4];
  };
  const Colour colours[] = {
      {"#1E2a4A", true, {0x1E, 0x2A, 0x4A, 255}},
      {"#FFFFFF00", true, {255, 255, 255, 0}},
      {"1E2A4A", false, {}},
      {"#1E2A4", false, {}},
      {"#1E2A4AF", false, {}},
      {"#1G2A4A", false, {}},
  };
  for (const Colour& c : colours) {
    SCOPED_TRACE(c.text);
    // The starting values differ from the expected channels, so a parser that returned true
    // without writing one would be caught. After a refusal the content of out is not checked.
    uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(ParseHexColour(c.text, out), c.ok);
    if (c.ok) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], c.rgba[k]);
    }
  }
  for (const char* good : {"cottage", "sea_floor", "a1"}) EXPECT_TRUE(IsSceneName(good)) << good;
  // The 65 letters are all allowed ones, so that name fails by its length alone; the others are
  // empty or hold a dot, slash, capital or hyphen.
  const std::vector<std::string> bad = {"",    "../cottage", "Cottage",           "sea-floor",
                                        "a/b", "x.scene",    std::string(65, 'a')};
  for (const std::string& name : bad) EXPECT_FALSE(IsSceneName(name)) << name;
}

}  // namespace
}  // namespace baker
