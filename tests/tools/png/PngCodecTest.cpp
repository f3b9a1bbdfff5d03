/*
 * Tests the PNG reader and writer on files made in memory by SolidPng, on seed files from the fuzz
 * corpus, and on pictures written to a temporary folder and read back. Good input must come out as
 * 8-bit RGBA whatever the file's colour type, and bad input must give an empty result with a
 * reason in the error text. Some tests change or read bytes at fixed offsets, relying on the
 * header chunk that follows the 8-byte signature of a PNG.
 */
#include "tools/png/PngCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/contactsheet/SheetTestPngs.h"

namespace tools_png {
namespace {

using contactsheet::testing::PngKind;
using contactsheet::testing::SolidPng;
using Picture = baker::Image;
namespace fs = std::filesystem;

// The grey kinds take their level from written[0] and repeat it in three channels; GreyAlpha also
// uses written[3], so 160, 0, 0, 64 reads as 160, 160, 160, 64.
struct KindCase {
  const char* name;
  PngKind kind;
  uint8_t written[4];
  uint8_t read[4];
};

TEST(PngCodecTest, EveryColourTypeReadsAsRgba8WithItsStoredValues) {
  const KindCase cases[] = {
      {"rgb", PngKind::Rgb, {200, 30, 90, 255}, {200, 30, 90, 255}},
      {"rgba", PngKind::Rgba, {10, 120, 250, 128}, {10, 120, 250, 128}},
      {"grey", PngKind::Grey, {77, 0, 0, 255}, {77, 77, 77, 255}},
      {"grey+alpha", PngKind::GreyAlpha, {160, 0, 0, 64}, {160, 160, 160, 64}},
      {"16-bit rgb", PngKind::Rgb16, {33, 66, 99, 255}, {33, 66, 99, 255}},
      {"palette", PngKind::Palette, {250, 140, 60, 255}, {250, 140, 60, 255}},
  };
  for (const KindCase& c : cases) {
    const std::string bytes = SolidPng(c.kind, 5, 3, c.written);
    ASSERT_FALSE(bytes.empty()) << c.name;
    std::string error;
    const std::optional<Picture> picture = DecodePng(bytes, error);
    ASSERT_TRUE(picture) << c.name << ": " << error;
    EXPECT_EQ(picture->width, 5) << c.name;
    EXPECT_EQ(picture->height, 3) << c.name;
    // (4, 2) is the last pixel of the 5 x 3 picture, so rows left unfilled at the end would show.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(picture->At(4, 2)[k], c.read[k]) << c.name << " channel " << k;
  }
}

// Hand-made files (the fuzz seeds) of the layouts libpng's own encoder does not write.
TEST(PngCodecTest, LowBitGreyPaletteTransparencyAndInterlacedFilesExpandToRgba8) {
  // One bit widens to 0 or 255, and 16-bit values come down to 8 bits: 0xABCD gives 171, which is
  // 0xAB, and alpha 0x8000 gives 128.
  const struct {
    const char* file;
    int x, y;
    uint8_t rgba[4];
  } cases[] = {
      {"grey1.png", 0, 0, {255, 255, 255, 255}},  // 1-bit rows 10100101, 01011010
      {"grey1.png", 1, 0, {0, 0, 0, 255}},
      {"grey1.png", 1, 1, {255, 255, 255, 255}},
      {"palette4-trns.png", 0, 0, {255, 0, 0, 0}},  // 4-bit indices, the first two with transparency
      {"palette4-trns.png", 1, 0, {0, 255, 0, 128}},
      {"palette4-trns.png", 3, 0, {255, 255, 255, 255}},
      {"grey-alpha16.png", 0, 0, {18, 18, 18, 255}},     // 0x1234, opaque
      {"grey-alpha16.png", 1, 1, {171, 171, 171, 128}},  // 0xABCD at 0x8000
      {"rgb16-interlaced.png", 0, 0, {1, 3, 5, 255}},
      {"rgb8.png", 3, 2, {180, 160, 200, 255}},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<Picture> picture =
        ReadPngFile(std::string(VANTORA_SOURCE_DIR) + "/fuzz/corpus/fuzz_png/" + c.file, error);
    ASSERT_TRUE(picture) << c.file << ": " << error;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(picture->At(c.x, c.y)[k], c.rgba[k]) << c.file << " " << c.x << "," << c.y << " channel " << k;
  }
}

TEST(PngCodecTest, BrokenBytesAreRefusedWithAReason) {
  const uint8_t red[4] = {255, 0, 0, 255};
  const std::string good = SolidPng(PngKind::Rgb, 40, 40, red);
  std::string badCrc = good;
  badCrc[30] = static_cast<char>(badCrc[30] ^ 0x5A);  // the header chunk's checksum
  // The same file claiming to be the largest picture allowed, its header's checksum made right again.
  std::string claimsLarge = good;
  // Width and height are 4-byte numbers, highest byte first, at offsets 16 and 20, after the
  // signature and the chunk's 4-byte length and 4-byte type.
  for (const int at : {16, 20}) {
    const uint32_t side = kMaxPictureSide;
    for (int k = 0; k < 4; ++k) claimsLarge[at + k] = static_cast<char>(side >> (24 - 8 * k));
  }
  // The checksum covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, and is
  // stored at 29. Left as it was, it would get the file refused as damaged, and the check of size
  // against byte count would go untested.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(claimsLarge.data() + 12), 17);
  for (int k = 0; k < 4; ++k) claimsLarge[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
  // A PNG ends in a 12-byte end chunk, so the cut of 20 also takes 8 bytes from the chunk before
  // it.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a PNG"},
      {"text", "hello, this is not a picture", "not a PNG"},
      {"signature only", good.substr(0, 8), "broken PNG"},
      {"cut in the pixel data", good.substr(0, good.size() - 20), "broken PNG"},
      {"damaged header", badCrc, "broken PNG"},
      {"too wide", SolidPng(PngKind::Grey, kMaxPictureSide + 1, 1, red), "broken PNG"},
      {"too tall", SolidPng(PngKind::Grey, 1, kMaxPictureSide + 1, red), "broken PNG"},
      {"far too few bytes for its size", claimsLarge, "too few bytes"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  EXPECT_TRUE(DecodePng(SolidPng(PngKind::Grey, kMaxPictureSide, 1, red), error)) << "the limit itself is fine";
}

TEST(PngCodecTest, WritesWhatItReadsAndRefusesFoldersAndMissingFiles) {
  const fs::path dir = fs::temp_directory_path() / ("contact-sheet-png-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Picture picture(3, 2);
  // The 24 bytes become 0, 11, 22 and so on up to 253, all different, so swapped channels or
  // pixels are noticed. The alpha bytes are then overwritten for each case.
  for (size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<uint8_t>(i * 11);
  // The colour type byte of the header says which channels were written: 2 is RGB, 6 is RGBA.
  const struct {
    uint8_t alpha;
    PngChannels channels;
    char colourType;
  } cases[] = {
      {255, PngChannels::Rgba, 6},
      {90, PngChannels::Rgba, 6},
      {255, PngChannels::DropOpaqueAlpha, 2},
      {90, PngChannels::DropOpaqueAlpha, 6},
  };
  for (const auto& c : cases) {
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = c.alpha;
    std::string error;
    ASSERT_TRUE(WritePngFile((dir / "p.png").string(), picture, error, c.channels)) << error;
    const std::optional<Picture> back = ReadPngFile((dir / "p.png").string(), error);
    ASSERT_TRUE(back) << error;
    // The pixels must come back whole even when alpha was not written, since a file without it
    // reads as 255.
    EXPECT_EQ(back->rgba, picture.rgba) << "alpha " << int(c.alpha);
    // The header's data starts at offset 16 with two 4-byte sides and one byte of bit depth, which
    // puts the colour type at 25.
    std::string header(26, '\0');
    std::ifstream((dir / "p.png").string(), std::ios::binary).read(header.data(), 26);
    EXPECT_EQ(header[25], c.colourType) << "alpha " << int(c.alpha);
  }
  std::string error;
  EXPECT_FALSE(ReadPngFile(dir.string(), error));
  EXPECT_FALSE(ReadPngFile((dir / "missing.png").string(), error));
  EXPECT_FALSE(WritePngFile((dir / "no-such-folder" / "p.png").string(), picture, error));
  EXPECT_FALSE(WritePngFile((dir / "empty.png").string(), Picture(), error));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tools_png
