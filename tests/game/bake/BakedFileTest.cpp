/*
 * Checks the JSON form of a baked puzzle: a sample is written and read back, turned into a
 * picture, and spoiled in several ways to see that reading refuses it. A refused document or file
 * gives an empty result and logs the reason as an error, so the failure tests check both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "game/bake/BakedFile.h"

namespace baker {
namespace {

// Vertices are offsets from the piece's centre. The two colours differ and the second uses 1, 2,
// 3, 4, so swapped pieces or channels would show.
BakedFile Sample() {
  BakedFile f;
  f.name = "fox";
  f.sourceKind = "emoji";
  f.sourceRef = "1F98A";
  f.seed = 7;
  f.targetTriangles = 350;
  f.width = 136;
  f.height = 128;
  f.displacementRange = 0.97f;
  f.pieces.push_back(
      {{0.25f, -0.125f, 0.3f}, {{0.1f, 0, 0}, {-0.05f, 0.1f, 0}, {-0.05f, -0.1f, 0}}, {255, 128, 0, 255}});
  f.pieces.push_back(
      {{-0.2f, 0.1f, -0.4f}, {{0.02f, 0.01f, 0}, {-0.01f, 0.02f, 0}, {-0.01f, -0.03f, 0}}, {1, 2, 3, 4}});
  return f;
}

// The process id keeps test processes running at the same time from using each other's files.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vantora_baker_" + std::to_string(::getpid()) + "_" + name);
}

TEST(BakedFileTest, WriteThenReadKeepsEverything) {
  const BakedFile f = Sample();
  const std::string path = TempPath("round.baked.json").string();
  ASSERT_TRUE(WriteBakedFile(path, f));
  const std::optional<BakedFile> back = ReadBakedFile(path);
  // Removed before the assertion, which would leave the file behind if it ended the test first.
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "fox");
  EXPECT_EQ(back->sourceKind, "emoji");
  EXPECT_EQ(back->sourceRef, "1F98A");
  EXPECT_EQ(back->seed, 7u);
  EXPECT_EQ(back->targetTriangles, 350);
  EXPECT_EQ(back->width, 136);
  EXPECT_EQ(back->height, 128);
  EXPECT_NEAR(back->displacementRange, 0.97f, 1e-6f);
  ASSERT_EQ(back->pieces.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(back->pieces[i].centre[k], f.pieces[i].centre[k], 1e-6f);
      for (int v = 0; v < 3; ++v) EXPECT_NEAR(back->pieces[i].v[v][k], f.pieces[i].v[v][k], 1e-6f);
    }
    EXPECT_EQ(0, std::memcmp(back->pieces[i].rgba, f.pieces[i].rgba, 4));
  }
}

TEST(BakedFileTest, PictureMovesVerticesBackToTheirCentre) {
  const BakedPicture pic = Sample().Picture();
  ASSERT_EQ(pic.tris.size(), 2u);
  // Centre plus offset: 0.25 + 0.1 = 0.35 for a.x, and -0.125 + 0.1 = -0.025 for b.y.
  EXPECT_FLOAT_EQ(pic.tris[0].a.x, 0.35f);
  EXPECT_FLOAT_EQ(pic.tris[0].b.y, -0.025f);
  EXPECT_EQ(pic.tris[1].rgba[3], 4);
}

TEST(BakedFileTest, BrokenDocumentsAreRejectedWithTheReason) {
  // Parsed back from text so that the values have the types a file would give. The check below
  // proves the unspoiled document is accepted, so each later refusal comes from its one change.
  const nlohmann::json good = nlohmann::json::parse(ToJson(Sample()).dump());
  ASSERT_TRUE(FromJson(good));
  struct Case {
    const char* name;
    void (*spoil)(nlohmann::json&);
    const char* reason;
  };
  const Case cases[] = {
      {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "not an object"},
      {"other format", [](nlohmann::json& j) { j["format"] = "mesh"; }, "format"},
      {"newer version", [](nlohmann::json& j) { j["version"] = 2; }, "version"},
      {"no pieces", [](nlohmann::json& j) { j.erase("pieces"); }, "pieces"},
      {"two vertices", [](nlohmann::json& j) { j["pieces"][1]["vertices"].erase(2); }, "piece 1 needs three vertices"},
      {"text coordinate", [](nlohmann::json& j) { j["pieces"][0]["centre"][1] = "x"; }, "piece 0 has no centre"},
      {"colour too big", [](nlohmann::json& j) { j["pieces"][0]["color"][2] = 300; }, "outside 0-255"},
      {"width as text", [](nlohmann::json& j) { j["width"] = "wide"; }, "wrong type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils its own copy, so damage does not carry over to the next.
    nlohmann::json doc = good;
    c.spoil(doc);
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(FromJson(doc));
    EXPECT_TRUE(cap->Contains(c.reason, engine::LogLevel::Error));
  }
}

TEST(BakedFileTest, UnreadableFilesAreLogged) {
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(ReadBakedFile(TempPath("missing.baked.json").string()));
  EXPECT_TRUE(cap->Contains("cannot open", engine::LogLevel::Error));
  const std::string path = TempPath("garbage.baked.json").string();
  // Cut off after the key, so the file opens but does not parse; the temporary stream closes it
  // before the read.
  std::ofstream(path) << "{\"format\": ";
  EXPECT_FALSE(ReadBakedFile(path));
  std::filesystem::remove(path);
  EXPECT_TRUE(cap->Contains("not valid JSON", engine::LogLevel::Error));
}

}  // namespace
}  // namespace baker
