/*
 * Tests the contact sheet from a folder of PNG files to the finished picture, first through the
 * library calls and then through the built command-line tool. The fixture writes small one-colour
 * PNGs into a temporary folder, ReadScreenshotFolder turns them into captioned thumbnails, and
 * RenderContactSheet draws those on a sheet. LayOutSheet, given the same count, cell height and
 * options, tells the tests which pixels to look at, so the two calls must stay in step. The last
 * test needs no folder and compares the sheet's colours with the game's theme file.
 */
#include "tools/contactsheet/core/ContactSheet.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/TestFonts.h"
#include "tests/tools/contactsheet/SheetTestPngs.h"
#include "tools/contactsheet/core/ScreenshotFolder.h"
#include "tools/contactsheet/core/SheetLayout.h"
#include "tools/png/PngCodec.h"

namespace contactsheet {
namespace {

namespace fs = std::filesystem;
using testing::PngKind;
using testing::SolidPng;

// rgba goes to the PNG writer as it is, while onTile is what remains after the file's colour type
// and the white tile have had their effect. Half-green has alpha 128, so its red and blue become
// 255 x 127 / 255 = 127 and its green (200 x 128 + 255 x 127) / 255 = 227.
struct Shot {
  const char* file;  // written in this order, which is not the order of the names
  PngKind kind;
  int width, height;
  uint8_t rgba[4];
  uint8_t onTile[3];  // the colour its cell's centre shows on the white tile
};

// The grey kind uses the first value alone, hence 90, 0, 0 shows as 90, 90, 90. No shot has a
// green of 255 on the tile, which lets the tests tell picture from white tile by that channel; a
// new shot must keep to this.
const Shot kShots[] = {
    {"05-grey.png", PngKind::Grey, 64, 64, {90, 0, 0, 255}, {90, 90, 90}},
    {"01-red.png", PngKind::Rgb, 300, 200, {220, 40, 40, 255}, {220, 40, 40}},
    {"10-palette.png", PngKind::Palette, 30, 30, {250, 140, 60, 255}, {250, 140, 60}},
    {"02-tall-blue.png", PngKind::Rgb, 90, 160, {40, 60, 220, 255}, {40, 60, 220}},
    {"07-UPPER.PNG", PngKind::Rgb, 40, 30, {250, 200, 40, 255}, {250, 200, 40}},
    {"04-half-green.png", PngKind::Rgba, 50, 50, {0, 200, 0, 128}, {127, 227, 127}},
    {"06-wide-16bit.png", PngKind::Rgb16, 400, 100, {120, 30, 160, 255}, {120, 30, 160}},
};
// By name, the broken file and the text file left out.
const char* const kOrder[] = {"01-red",        "02-tall-blue", "04-half-green", "05-grey",
                              "06-wide-16bit", "07-UPPER",     "10-palette"};
constexpr int kCellWidth = 120;
constexpr int kTallestInCell = 213;  // 90 x 160 at 120 wide

bool IsDark(const uint8_t* p) { return p[0] < 120 && p[1] < 120 && p[2] < 140; }

class ScreenshotSheetTest : public ::testing::Test {
 protected:
  // A skip returns before dir_ is set. The process id keeps test programs running at the same time
  // apart, and remove_all clears what an earlier process with the same id left behind.
  void SetUp() override {
    font_ = engine::testing::FindPackagedFont(engine::testing::kMainFontFile);
    if (font_.empty()) GTEST_SKIP() << "fonts-comfortaa is not installed";
    dir_ = fs::temp_directory_path() / ("contact-sheet-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(Shots());
  }
  // TearDown runs after a skip in SetUp too, and dir_ is then still empty.
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path Shots() const { return dir_ / "shots"; }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read straight after the call.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Shots() / name, std::ios::binary) << bytes;
  }
  // Gives seven readable pictures, one file that is a PNG in name only, and one whose name rules
  // it out. The misnamed one alone counts as skipped.
  void PutRun() const {
    for (const Shot& s : kShots) Put(s.file, SolidPng(s.kind, s.width, s.height, s.rgba));
    Put("03-broken.png", "this is a text file, not a picture");
    Put("notes.txt", "not a picture either, and not named like one");
  }
  ContactSheetOptions Options(const std::string& title = "") const {
    ContactSheetOptions o;
    o.columns = 3;
    o.cellWidth = kCellWidth;
    o.title = title;
    o.fontPath = font_;
    return o;
  }

  std::string font_;
  fs::path dir_;
};

TEST_F(ScreenshotSheetTest, ReadsThePngFilesInNameOrderAndSkipsABrokenOneWithALogLine) {
  PutRun();
  engine::ScopedLogCapture log;
  std::string error;
  const std::optional<ScreenshotSet> set = ReadScreenshotFolder(Shots().string(), kCellWidth, error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(set->entries.size(), std::size(kOrder));
  for (size_t i = 0; i < std::size(kOrder); ++i) EXPECT_EQ(set->entries[i].caption, kOrder[i]) << i;
  EXPECT_EQ(set->skipped, 1u);
  EXPECT_TRUE(log->Contains("contact sheet: \"03-broken.png\" skipped: not a PNG file", engine::LogLevel::Error));
  EXPECT_EQ(log->Records().size(), 1u);
  for (const SheetEntry& e : set->entries) EXPECT_LE(e.thumbnail.width, kCellWidth) << e.caption;
  EXPECT_EQ(set->entries[1].thumbnail.height, kTallestInCell);

  EXPECT_FALSE(ReadScreenshotFolder((dir_ / "missing").string(), kCellWidth, error));
  EXPECT_NE(error.find("cannot list"), std::string::npos) << error;
}

TEST_F(ScreenshotSheetTest, EachCellShowsItsPictureCentredWithItsCaptionUnderIt) {
  PutRun();
  std::string error;
  const auto set = ReadScreenshotFolder(Shots().string(), kCellWidth, error);
  ASSERT_TRUE(set) << error;
  const Picture sheet = RenderContactSheet(set->entries, Options());
  const SheetLayout l = LayOutSheet(set->entries.size(), kTallestInCell, Options());
  ASSERT_EQ(sheet.width, l.width);
  ASSERT_EQ(sheet.height, l.height);

  const uint8_t* corner = sheet.At(1, 1);
  EXPECT_EQ(std::vector<uint8_t>(corner, corner + 4), (std::vector<uint8_t>{0xF3, 0xE7, 0xFF, 0xFF}));
  for (size_t i = 0; i < std::size(kOrder); ++i) {
    const Shot* shot = nullptr;
    for (const Shot& s : kShots)
      if (std::string(s.file).rfind(kOrder[i], 0) == 0) shot = &s;
    ASSERT_TRUE(shot);
    const int cx = l.BoxX(i) + l.cellWidth / 2, cy = l.BoxY(i) + l.cellHeight / 2;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sheet.At(cx, cy)[k], shot->onTile[k]) << kOrder[i] << " channel " << k;
    // Aspect kept: the picture's own height at the cell's width, centred, white tile above and below.
    const int shown = std::min(kTallestInCell, (shot->height * kCellWidth + shot->width / 2) / shot->width);
    // The blue shot fills the cell's height and leaves no white to test. For the others the
    // samples lie 2 pixels either side of the edge, which allows for rounding: 300 x 200 is shown
    // (200 x 120 + 150) / 300 = 80 high, so 42 rows from the centre must be white and 38 rows
    // below it must still be picture.
    if (shown < kTallestInCell - 4) {
      EXPECT_EQ(sheet.At(cx, cy - shown / 2 - 2)[1], 255) << kOrder[i];
      EXPECT_EQ(sheet.At(cx, cy + shown / 2 + 2)[1], 255) << kOrder[i];
      EXPECT_EQ(sheet.At(cx, cy + shown / 2 - 2)[1], shot->onTile[1]) << kOrder[i];
    }
    EXPECT_EQ(sheet.At(l.TileX(i) + 3, cy)[1], 255) << "tile padding of " << kOrder[i];
    // The caption: dark pixels in the band under the picture, inside the cell's width.
    int dark = 0, outside = 0;
    // The scan starts below the box, as the grey shot at 90 would pass for text, and takes in the
    // tile's full width so that an overlong caption is found.
    for (int y = l.BoxY(i) + l.cellHeight; y < l.TileY(i) + l.tileHeight; ++y) {
      for (int x = l.TileX(i); x < l.TileX(i) + l.tileWidth; ++x) {
        if (!IsDark(sheet.At(x, y))) continue;
        ++dark;
        outside += x < l.BoxX(i) || x >= l.BoxX(i) + l.cellWidth;
      }
    }
    EXPECT_GT(dark, 15) << kOrder[i];
    EXPECT_EQ(outside, 0) << kOrder[i];
  }
  // The row's unused places are plain backdrop.
  const uint8_t* empty = sheet.At(l.BoxX(8) + l.cellWidth / 2, l.BoxY(8) + l.cellHeight / 2);
  EXPECT_EQ(empty[0], 0xF3);
  EXPECT_EQ(empty[1], 0xE7);
}

TEST_F(ScreenshotSheetTest, HeadingIsDrawnOverTheGridAndAMissingFontLeavesOnlyPictures) {
  // The red of this shot is 220, which IsDark rejects, so dark pixels counted below can only come
  // from text.
  Put("a.png", SolidPng(PngKind::Rgb, 40, 40, kShots[1].rgba));
  std::string error;
  const auto set = ReadScreenshotFolder(Shots().string(), kCellWidth, error);
  ASSERT_TRUE(set) << error;
  // Counts dark pixels, not rows, from row `from` up to but not including `to`.
  const auto darkRows = [](const Picture& p, int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < p.width; ++x) n += IsDark(p.At(x, y));
    return n;
  };
  // The 40 x 40 picture grows to the cell's width and stays square, so the cell height is
  // kCellWidth as well.
  const SheetLayout titled = LayOutSheet(1, kCellWidth, Options("Run"));
  const Picture withTitle = RenderContactSheet(set->entries, Options("Run"));
  ASSERT_EQ(withTitle.height, titled.height);
  EXPECT_GT(darkRows(withTitle, 0, titled.TileY(0)), 20);

  ContactSheetOptions noFont = Options("Run");
  noFont.fontPath = (dir_ / "no-font.ttf").string();
  engine::ScopedLogCapture log;
  const Picture plain = RenderContactSheet(set->entries, noFont);
  EXPECT_EQ(darkRows(plain, 0, plain.height), 0);
  EXPECT_TRUE(log->Contains("the sheet has no captions", engine::LogLevel::Error));
  const uint8_t* centre = plain.At(titled.BoxX(0) + kCellWidth / 2, titled.BoxY(0) + kCellWidth / 2);
  EXPECT_EQ(centre[0], kShots[1].rgba[0]);
}

TEST_F(ScreenshotSheetTest, AFolderOfMoreThanTheLimitShowsTheFirstByName) {
  const uint8_t grey[4] = {128, 128, 128, 255};
  const std::string tiny = SolidPng(PngKind::Grey, 2, 2, grey);
  // Writes one file more than the limit, from p200 down to p000. The one to be left out is thus
  // written first, so a reader that cut the list in order of creation, before sorting by name,
  // would fail.
  for (size_t i = 0; i <= kMaxSheetPictures; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "p%03zu.png", kMaxSheetPictures - i);
    Put(name, tiny);
  }
  engine::ScopedLogCapture log;
  std::string error;
  const auto set = ReadScreenshotFolder(Shots().string(), 32, error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(set->entries.size(), kMaxSheetPictures);
  EXPECT_EQ(set->entries.front().caption, "p000");
  EXPECT_EQ(set->entries.back().caption, "p199");
  EXPECT_TRUE(log->Contains("holds 201 PNG files; only the first 200 are shown", engine::LogLevel::Warning));
}

TEST_F(ScreenshotSheetTest, CommandLineWritesTheSheetAndSaysWhatWentWrong) {
  const fs::path tool = fs::path(VANTORA_BINARY_DIR) / "tools/vantora-contact-sheet";
  if (!fs::exists(tool)) GTEST_SKIP() << "vantora-contact-sheet not built at " << tool;
  PutRun();
  const fs::path out = dir_ / "sheet.png", log = dir_ / "log.txt";
  // Returns the exit status, or -1 if the command did not exit normally. The command goes through
  // the shell, hence the quotes around paths, and `>` empties the log each time, so it holds the
  // output of the latest run alone.
  const auto run = [&](const std::string& args) {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + vantora_test::BuiltProgram("tools/vantora-contact-sheet") +
                            " " + args + " >'" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const std::string shots = "'" + Shots().string() + "' ";
  ASSERT_EQ(run(shots + "'" + out.string() + "' --columns 4 --cell-width 120 --title 'A run'"), 0);
  std::string error;
  const std::optional<Picture> sheet = tools_png::ReadPngFile(out.string(), error);
  ASSERT_TRUE(sheet) << error;
  ContactSheetOptions options = Options("A run");
  options.columns = 4;
  const SheetLayout l = LayOutSheet(std::size(kOrder), kTallestInCell, options);
  EXPECT_EQ(sheet->width, l.width);
  EXPECT_EQ(sheet->height, l.height);
  std::stringstream said;
  said << std::ifstream(log).rdbuf();
  EXPECT_NE(said.str().find("03-broken.png"), std::string::npos) << said.str();
  EXPECT_NE(said.str().find("7 pictures (1 skipped)"), std::string::npos) << said.str();

  // A sheet written into the folder it shows is not shown on the next one.
  const std::string inside = "'" + (Shots() / "sheet.png").string() + "'";
  ASSERT_EQ(run(shots + inside), 0);
  // The first run creates sheet.png in the folder and the second one meets it there; if it were
  // counted, the message would say 8 pictures.
  ASSERT_EQ(run(shots + inside), 0);
  said.str("");
  said << std::ifstream(log).rdbuf();
  EXPECT_NE(said.str().find("7 pictures (1 skipped)"), std::string::npos) << said.str();

  // Status 1 stands for a folder that yields no sheet, whether missing or empty, and status 2 for
  // arguments that cannot be used.
  EXPECT_EQ(run("'" + (dir_ / "missing").string() + "' '" + out.string() + "'"), 1);
  fs::create_directories(dir_ / "empty");
  EXPECT_EQ(run("'" + (dir_ / "empty").string() + "' '" + out.string() + "'"), 1);
  EXPECT_EQ(run(shots + "'" + out.string() + "' --columns 0"), 2);
  EXPECT_EQ(run(shots + "'" + out.string() + "' --cell-width 5000"), 2);
  EXPECT_EQ(run(shots), 2) << "the output is needed";
}

TEST(ContactSheetColorsTest, AreTheGameThemes) {
  const auto theme =
      nlohmann::json::parse(std::ifstream(std::string(VANTORA_SOURCE_DIR) + "/content/ui/ui_theme.json"));
  // Gives #F3E7FF for the backdrop, and a fourth pair for alpha when n is 4; a three-byte colour
  // never has its fourth byte read. The digits are capitals and the comparison is exact, so a
  // theme colour in small letters would fail.
  const auto hex = [](const uint8_t* c, int n) {
    char text[12];
    std::snprintf(text, sizeof(text), n == 3 ? "#%02X%02X%02X" : "#%02X%02X%02X%02X", c[0], c[1], c[2],
                  n > 3 ? c[3] : 0);
    return std::string(text);
  };
  const uint8_t text[3] = {SheetColors::kText.r, SheetColors::kText.g, SheetColors::kText.b};
  EXPECT_EQ(hex(SheetColors::kBackground, 3), theme["colors"]["backdropBottom"]);
  EXPECT_EQ(hex(SheetColors::kTile, 4), theme["colors"]["tile"]);
  EXPECT_EQ(hex(SheetColors::kShadow, 4), theme["colors"]["shadow"]);
  EXPECT_EQ(hex(text, 3), theme["colors"]["textOnPanel"]);
}

}  // namespace
}  // namespace contactsheet
