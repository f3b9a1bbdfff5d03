// The quality gate over the built catalogue: every picture of every pack, drawn at gallery-tile size, fills
// its tile, and no two pictures of one pack look alike there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/bake/BakedFile.h"
#include "tests/tools/baker/TileDifference.h"
#include "tools/baker/core/CatalogueSheet.h"
#include "tools/png/PngCodec.h"

namespace baker {
namespace {

namespace fs = std::filesystem;

const fs::path kBaked = fs::path(VANTORA_BINARY_DIR) / "content" / "baked";
const fs::path kCatalogue = fs::path(VANTORA_SOURCE_DIR) / "content" / "catalogue" / "catalogue.json";

// Below this share of differing colour two tiles read as the same picture at a glance (a sheep and a
// cloud; two grey four-legged bugs); above it, as different ones (see the likeness cases below).
constexpr double kMostAlike = 0.06;
// A picture that covers less of its tile than this is a speck on the gallery button.
constexpr double kLeastCoverage = 0.22;

BakedPicture Square(const uint8_t rgba[4], float side) {
  BakedPicture p;
  const glm::vec2 a(-side / 2, -side / 2), b(side / 2, -side / 2), c(side / 2, side / 2), d(-side / 2, side / 2);
  BakedPicture::Tri t1{a, b, c, {}}, t2{a, c, d, {}};
  std::copy_n(rgba, 4, t1.rgba);
  std::copy_n(rgba, 4, t2.rgba);
  p.tris = {t1, t2};
  return p;
}

TEST(TileDifferenceTest, TellsAlikeFromDifferent) {
  const uint8_t red[4] = {220, 40, 40, 255}, darker[4] = {200, 40, 40, 255}, blue[4] = {40, 60, 220, 255};
  BakedPicture half = Square(red, 1.f);
  half.tris.pop_back();  // one triangle: half the square
  struct Case {
    const char* what;
    BakedPicture a, b;
    bool alike;
  };
  const Case cases[] = {
      {"the same picture", Square(red, 1.f), Square(red, 1.f), true},
      {"a slightly darker copy", Square(red, 1.f), Square(darker, 1.f), true},
      {"another colour", Square(red, 1.f), Square(blue, 1.f), false},
      {"half the shape", Square(red, 1.f), half, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double d = testing::TileDifference(testing::Tile(c.a), testing::Tile(c.b));
    EXPECT_EQ(d < kMostAlike, c.alike) << d;
  }
  const Image tile = testing::Tile(Square(red, 1.f));
  EXPECT_NEAR(testing::Coverage(tile), 1.0, 0.02);
  EXPECT_NEAR(testing::Coverage(testing::Tile(half)), 0.5, 0.03);
}

class CatalogueQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBaked)) GTEST_SKIP() << "no baked pictures at " << kBaked << " (build the content target)";
    std::ifstream in(kCatalogue);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc["PacksList"].is_array());
    for (const auto& pack : doc["PacksList"]) {
      auto& uids = packs[pack["packUID"].get<std::string>()];
      for (const auto& puzzle : pack["puzzles"]) uids.push_back(puzzle["puzzleUID"].get<std::string>());
    }
  }
  std::map<std::string, std::vector<std::string>> packs;
};

TEST_F(CatalogueQualityTest, EveryPictureFillsItsTileAndDiffersFromItsPackMates) {
  for (const auto& [pack, uids] : packs) {
    SCOPED_TRACE(pack);
    std::vector<Image> tiles;
    for (const std::string& uid : uids) {
      const std::optional<BakedFile> f = ReadBakedFile((kBaked / (uid + ".baked.json")).string());
      ASSERT_TRUE(f) << uid;
      tiles.push_back(testing::Tile(f->Picture()));
      EXPECT_GE(testing::Coverage(tiles.back()), kLeastCoverage) << uid;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
      for (size_t j = i + 1; j < tiles.size(); ++j) {
        const double d = testing::TileDifference(tiles[i], tiles[j]);
        EXPECT_GE(d, kMostAlike) << uids[i] << " and " << uids[j] << " look alike at tile size";
      }
    }
  }
}

// The sheet the build draws: one band per pack, a picture in every cell of each band.
TEST_F(CatalogueQualityTest, ContactSheetShowsEveryPackInGalleryOrder) {
  std::vector<CatalogueSheetPack> sheetPacks;
  ASSERT_TRUE(LoadCataloguePacks(kCatalogue.string(), kBaked.string(), sheetPacks));
  ASSERT_EQ(sheetPacks.size(), packs.size());
  EXPECT_EQ(sheetPacks.front().heading.rfind("pack_0  -  ", 0), 0u) << sheetPacks.front().heading;
  // Level numbers run on across the packs; bonus puzzles have none.
  EXPECT_EQ(sheetPacks[0].entries[0].label, "1 apple");
  EXPECT_EQ(sheetPacks[1].entries[0].label, "13 " + packs.at("pack_1")[0]);
  EXPECT_EQ(sheetPacks[2].entries[0].label, packs.at("pack_sea")[0]);
  EXPECT_EQ(sheetPacks[3].entries[0].label, "25 " + packs.at("pack_2")[0]);

  constexpr int kCell = 110;
  const Image sheet = RenderCatalogueSheet(sheetPacks, kCell);
  EXPECT_EQ(sheet.width, 8 + kCatalogueSheetColumns * (kCell + 8));
  // Walk the bands as the sheet lays them out and look into every cell.
  const int heading = std::max(20, kCell / 4), label = std::max(12, kCell / 7);
  int top = 0;
  for (const CatalogueSheetPack& p : sheetPacks) {
    SCOPED_TRACE(p.heading);
    top += heading;
    const int rows = (static_cast<int>(p.entries.size()) + kCatalogueSheetColumns - 1) / kCatalogueSheetColumns;
    for (size_t i = 0; i < p.entries.size(); ++i) {
      const int x = 8 + static_cast<int>(i % kCatalogueSheetColumns) * (kCell + 8);
      const int y = top + 8 + static_cast<int>(i / kCatalogueSheetColumns) * (kCell + label + 8);
      int painted = 0;
      for (int yy = y; yy < y + kCell; ++yy) {
        for (int xx = x; xx < x + kCell; ++xx) {
          const uint8_t* px = sheet.At(xx, yy);
          painted += !(px[0] == 250 && px[1] == 250 && px[2] == 252);
        }
      }
      EXPECT_GT(painted, kCell * kCell / 8) << p.entries[i].label << ": an empty cell";
    }
    top += 8 + rows * (kCell + label + 8);
  }
  EXPECT_EQ(top, sheet.height);
}

}  // namespace
}  // namespace baker
