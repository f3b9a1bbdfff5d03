// The catalogue and the general settings that ship with the game read as their records and make a sensible
// progression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Reflect.h"
#include "engine/storage/PackagedResources.h"
#include "game/content/GeneralSettings.h"
#include "game/content/PuzzlePacksSO.h"

namespace Vantora {
namespace {

using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PuzzlePacksSO;
using ShardgramTypeDefs::Puzzles::PuzzlePlayConditions;

const std::string kSource = VANTORA_SOURCE_DIR;

// Parses without exceptions: a missing file or broken text gives a discarded value, for which
// is_object() is false.
engine::Json ReadJson(const std::string& relative) {
  std::ifstream in(kSource + "/" + relative);
  return engine::Json::parse(in, nullptr, false);
}

// Strict: a key the record does not have is a typo in the content.
template <class T>
void ReadStrict(const engine::Json& j, T& out) {
  engine::ReadContext ctx;
  ctx.strict = true;
  EXPECT_TRUE(engine::FieldTraits<T>::Read(j, out, ctx));
  // Each read error becomes a failure of its own, so one run names the bad keys instead of
  // reporting only that reading failed.
  for (const auto& e : ctx.errors) ADD_FAILURE() << e;
}

// Loads the catalogue, the picture list and the packaging list afresh for each test and indexes
// them by UID. The pack map holds plain pointers to packs owned by the catalogue's list, so that
// list must stay unchanged while a test runs.
class PackagedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::Json j = ReadJson("content/catalogue/catalogue.json");
    ASSERT_TRUE(j.is_object());
    ReadStrict(j, catalogue);
    for (const auto& p : catalogue.PacksList) {
      ASSERT_TRUE(p);
      // A repeated UID overwrites the earlier entry and leaves the map smaller than the list,
      // which is how the uniqueness check finds duplicates.
      packs[p->packUID] = p.get();
    }
    const engine::Json pictures = ReadJson("content/art/pictures.json");
    ASSERT_TRUE(pictures.is_object());
    for (const auto& p : pictures["pictures"]) pictureUIDs.insert(p["uid"].get<std::string>());
    const engine::Json packaging = ReadJson("content/catalogue/packaging.json");
    ASSERT_TRUE(packaging.is_object());
    for (const auto& uid : packaging["serverOnly"]) serverOnly.insert(uid.get<std::string>());
  }

  // Keeps the catalogue's order, because the progression tests compare each pack with the one
  // before it. Nested packs are skipped, so their puzzles do not count towards any unlock.
  std::vector<const PackInfo*> TopLevel() const {
    std::vector<const PackInfo*> out;
    for (const auto& p : catalogue.PacksList)
      if (!p->isNested) out.push_back(p.get());
    return out;
  }

  PuzzlePacksSO catalogue;
  std::map<std::string, const PackInfo*> packs;
  std::set<std::string> pictureUIDs;
  // UIDs of packs that come from the server only. Their puzzles are not counted when a test asks
  // what can be solved offline.
  std::set<std::string> serverOnly;
};

TEST_F(PackagedContentTest, FirstPackHoldsTheTutorial) {
  ASSERT_FALSE(catalogue.PacksList.empty());
  const PackInfo& first = *catalogue.PacksList.front();
  EXPECT_EQ(first.packUID, "pack_0");
  EXPECT_EQ(first.needToUnlock, 0u);
  ASSERT_GE(first.puzzles.size(), 3u);
  std::set<std::string> tutorial;
  // Only membership is checked here, so "fox" may be any of the first three. The settings test
  // below checks their order.
  for (int i = 0; i < 3; ++i) tutorial.insert(first.puzzles[i]->puzzleUID);
  EXPECT_TRUE(tutorial.count("fox"));
  EXPECT_FALSE(serverOnly.count("pack_0"));
}

TEST_F(PackagedContentTest, PacksAndPuzzlesAreWellFormed) {
  EXPECT_EQ(packs.size(), catalogue.PacksList.size()) << "pack UIDs must be unique";
  // Shared by all packs, so a puzzle listed in two different packs is caught as well as one
  // repeated inside a pack.
  std::set<std::string> seen;
  for (const auto& p : catalogue.PacksList) {
    SCOPED_TRACE(p->packUID);
    EXPECT_NE(p->playCond, PuzzlePlayConditions::NOT_AVAILABLE);
    for (const auto& z : p->puzzles) {
      ASSERT_TRUE(z);
      EXPECT_TRUE(pictureUIDs.count(z->puzzleUID)) << z->puzzleUID << " has no picture";
      EXPECT_TRUE(seen.insert(z->puzzleUID).second) << z->puzzleUID << " listed twice";
      EXPECT_EQ(z->packUID, p->packUID);
    }
    if (!p->nestedPack.empty()) {
      // Asserted first because at() throws on a missing key. The two checks after it keep nesting
      // one level deep: the target must be nested and the holder must not be.
      ASSERT_TRUE(packs.count(p->nestedPack)) << p->nestedPack;
      EXPECT_TRUE(packs.at(p->nestedPack)->isNested);
      EXPECT_FALSE(p->isNested) << "a nested pack cannot hold another";
    }
  }
}

TEST_F(PackagedContentTest, ProgressionOpensPackagedPacksOneAfterAnother) {
  const auto top = TopLevel();
  int packagedBig = 0;
  uint32_t previousNeed = 0;
  uint32_t solvable = 0;  // puzzles of the top-level packs before this one
  for (const PackInfo* p : top) {
    SCOPED_TRACE(p->packUID);
    if (p->puzzles.size() >= 12 && !serverOnly.count(p->packUID)) ++packagedBig;
    EXPECT_GE(p->needToUnlock, previousNeed);
    // The same as needToUnlock <= solvable: with 10 puzzles before it a pack may need 10 but not
    // 11. The first pack must therefore need 0. Server packs count here, unlike in the next test.
    EXPECT_LT(p->needToUnlock, solvable + 1) << "needs more solves than there are puzzles before it";
    previousNeed = p->needToUnlock;
    solvable += static_cast<uint32_t>(p->puzzles.size());
  }
  EXPECT_GE(packagedBig, 4);
  int nestedShown = 0;
  for (const PackInfo* p : top) nestedShown += !p->nestedPack.empty();
  EXPECT_GE(nestedShown, 1);
}

// A steady climb: each top-level pack opens a little after the one before it, and a player who skipped a few
// puzzles (or plays offline, without the server's packs) still reaches it.
TEST_F(PackagedContentTest, UnlocksClimbSteadilyWithinReachOfThePackagedPacks) {
  constexpr uint32_t kLargestStep = 12;
  constexpr uint32_t kSlack = 4;
  uint32_t previousNeed = 0;
  uint32_t packagedBefore = 0;
  for (const PackInfo* p : TopLevel()) {
    SCOPED_TRACE(p->packUID);
    // Packs open from the start are exempt; otherwise the first would fail, as 0 + 4 is more than
    // the 0 puzzles before it.
    if (p->needToUnlock > 0) {
      // A drop in the requirement fails too: the subtraction is unsigned, so 5 - 8 wraps to
      // 4294967293, far above 12.
      EXPECT_LE(p->needToUnlock - previousNeed, kLargestStep);
      // With 20 packaged puzzles before it, a pack may need at most 16, which leaves room to skip
      // four.
      EXPECT_LE(p->needToUnlock + kSlack, packagedBefore) << "out of reach without the server's packs";
    }
    previousNeed = p->needToUnlock;
    // Added after the checks, so a pack's own puzzles never help to open it.
    if (!serverOnly.count(p->packUID)) packagedBefore += static_cast<uint32_t>(p->puzzles.size());
  }
}

TEST_F(PackagedContentTest, EveryPackHasATitleInBothLanguages) {
  for (const char* lang : {"en", "ru"}) {
    const engine::Json locale = ReadJson(std::string("content/Resources/Locale_") + lang + ".json");
    ASSERT_TRUE(locale.is_object()) << lang;
    std::set<std::string> sids;
    for (const auto& e : locale["Data"]) {
      // A key with empty text is treated as missing, so a title left untranslated fails the check
      // below.
      if (!e["LString"].get<std::string>().empty()) sids.insert(e["SID"].get<std::string>());
    }
    for (const auto& p : catalogue.PacksList) EXPECT_TRUE(sids.count("SID_" + p->packUID)) << lang << " " << p->packUID;
    // A section title stays on one line across a narrow phone (400 px wide): 20 letters of the title font.
    for (const auto& e : locale["Data"]) {
      const std::string sid = e["SID"].get<std::string>();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (sid.rfind("SID_pack_", 0) != 0) continue;
      const std::string text = e["LString"].get<std::string>();
      // Counts UTF-8 characters, not bytes, by skipping continuation bytes of the form 10xxxxxx. A
      // Cyrillic letter stored as 0xD0 0x9F counts once: 0xD0 & 0xC0 is 0xC0, while 0x9F & 0xC0 is
      // 0x80.
      const auto letters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
      EXPECT_LE(letters, 20) << lang << " " << sid << ": " << text;
    }
  }
}

// Scenes are the hard end of the range: several subjects need more triangles than one emoji.
TEST_F(PackagedContentTest, ScenesBakeWithSixToNineHundredTriangles) {
  const engine::Json pictures = ReadJson("content/art/pictures.json");
  int scenes = 0;
  for (const auto& p : pictures["pictures"]) {
    if (!p.contains("scene")) continue;
    ++scenes;
    SCOPED_TRACE(p["uid"].get<std::string>());
    ASSERT_TRUE(p.contains("triangles"));
    EXPECT_GE(p["triangles"].get<int>(), 600);
    EXPECT_LE(p["triangles"].get<int>(), 900);
  }
  // Without this the test would pass when no picture is marked as a scene.
  EXPECT_GT(scenes, 0);
}

// After the three tutorial puzzles, two that start at a fixed angle off on both axes and forgive a little
// more, so a new player learns to combine a sideways and an upward drag before the random starts.
TEST_F(PackagedContentTest, FirstPackTeachesTwoDragsAfterTheTutorial) {
  const engine::Json config = ReadJson("content/catalogue/puzzle_config.json");
  ASSERT_TRUE(config.is_object());
  const auto& first = packs.at("pack_0")->puzzles;
  ASSERT_GE(first.size(), 6u);
  // The distance from zero by the shorter way round, for angles from -180 to 360: 330 gives
  // min(330, 30) = 30, and -30 gives min(30, 390) = 30.
  auto offAxis = [](float degrees) { return std::min(std::fabs(degrees), std::fabs(360.f - degrees)); };
  // Indices 3 and 4 are the fourth and fifth puzzles, right after the tutorial. Index 5 is read
  // after the loop, hence the minimum of six above.
  for (size_t i = 3; i < 5; ++i) {
    const std::string uid = first[i]->puzzleUID;
    SCOPED_TRACE(uid);
    ASSERT_TRUE(config["overrides"].contains(uid));
    const auto& o = config["overrides"][uid];
    EXPECT_EQ(o["messTime"].get<float>(), 0.f);
    const auto& base = o["difficulties"][0];
    const float x = offAxis(base["initialPosition"]["x"].get<float>());
    const float y = offAxis(base["initialPosition"]["y"].get<float>());
    EXPECT_GE(x, 20.f);
    EXPECT_GE(y, 20.f);
    EXPECT_LE(x, 60.f);
    EXPECT_LE(y, 60.f);
    // The override's first difficulty is measured against the default's second one, and must be
    // strictly more forgiving on both axes.
    const auto& standard = config["default"]["difficulties"][1]["solutionPrecision"];
    EXPECT_GT(base["solutionPrecision"]["x"].get<float>(), standard["x"].get<float>());
    EXPECT_GT(base["solutionPrecision"]["y"].get<float>(), standard["y"].get<float>());
  }
  EXPECT_FALSE(config["overrides"].contains(first[5]->puzzleUID)) << "the random starts begin here";
}

TEST_F(PackagedContentTest, ExactlyTheServerPacksAreLeftOut) {
  ASSERT_FALSE(serverOnly.empty());
  for (const auto& uid : serverOnly) {
    // A UID the catalogue does not know would make at() throw on the next line, so a misspelt
    // entry in the packaging file stops the test here with its name.
    ASSERT_TRUE(packs.count(uid)) << uid;
    EXPECT_FALSE(packs.at(uid)->isNested);
  }
  EXPECT_FALSE(serverOnly.count("general_ui"));
}

TEST_F(PackagedContentTest, GeneralSettingsSetEveryField) {
  engine::PackagedResources resources(kSource + "/content/Resources");
  auto text = resources.LoadText("GeneralSettingsJSON");
  ASSERT_TRUE(text);
  const engine::Json j = engine::Json::parse(*text, nullptr, false);
  ASSERT_TRUE(j.is_object());
  ShardgramTypeDefs::Settings::GeneralSettings settings;
  ReadStrict(j, settings);
  // Every field written: nothing is left to a fallback by accident.
  std::vector<std::string> keys;
  // Fields() yields a tuple of field descriptors, and the fold pushes the name of each in turn. A
  // field added to the record is thereby required in the file without a change here.
  std::apply([&](const auto&... f) { (keys.push_back(f.name), ...); },
             ShardgramTypeDefs::Settings::GeneralSettings::Fields());
  for (const auto& k : keys) EXPECT_TRUE(j.contains(k)) << k;
  // These members are pointers to nested records; mpc and tutorial are dereferenced below, so a
  // null must stop the test first.
  ASSERT_TRUE(settings.drag && settings.ad && settings.mpc && settings.tutorial && settings.glare &&
              settings.defaultSolutionPrecision);
  EXPECT_GT(settings.mpc->linearMOD, 0);
  EXPECT_GT(settings.solutionCheckingFrequency, 0.f);
  EXPECT_GT(settings.timeLoaderBetween, 0.f);
  ASSERT_EQ(settings.tutorial->tutorPuzzles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(settings.tutorial->tutorPuzzles[i]->first, "pack_0");
    // Each entry pairs a pack UID with a puzzle UID, and the three must match the first pack's
    // opening puzzles in the same order. Reordering that pack means changing the settings too.
    EXPECT_EQ(settings.tutorial->tutorPuzzles[i]->second, packs.at("pack_0")->puzzles[i]->puzzleUID);
  }
}

}  // namespace
}  // namespace Vantora
