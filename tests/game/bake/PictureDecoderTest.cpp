/*
 * Checks how the baker turns bytes into an image, reads the orientation out of an EXIF block and
 * fetches a picture file's bytes. The decoder tests build their input in memory from generated
 * pictures, cut it short or rewrite its header, and compare the reported fault or the decoded
 * pixels. The orientation reader gets a hand-written block with small alterations. The file test
 * works in a temporary directory that it removes at the end.
 */
#include "game/bake/PictureDecoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bake/ExifOrientation.h"
#include "tests/support/TestPictures.h"

namespace {

using baker::PictureFault;
namespace fs = std::filesystem;

// A real JPEG whose frame header claims another size.
std::vector<uint8_t> JpegClaiming(uint16_t w, uint16_t h) {
  std::vector<uint8_t> jpg = test_pictures::Jpeg(test_pictures::MakePhoto(40, 40));
  // The search starts after the two-byte start marker, and its bound keeps i + 8 inside the
  // vector. 0xff 0xc0 opens a baseline frame header: two length bytes and a precision byte follow,
  // then the height at i + 5 and the width at i + 7. Without such a marker the JPEG comes back
  // unchanged.
  for (size_t i = 2; i + 9 < jpg.size(); ++i) {
    if (jpg[i] == 0xff && jpg[i + 1] == 0xc0) {
      // Both sizes are stored high byte first: 30000 is 0x7530, so 0x75 goes in before 0x30.
      jpg[i + 5] = static_cast<uint8_t>(h >> 8), jpg[i + 6] = static_cast<uint8_t>(h);
      jpg[i + 7] = static_cast<uint8_t>(w >> 8), jpg[i + 8] = static_cast<uint8_t>(w);
      break;
    }
  }
  return jpg;
}

// Works on its own copy and keeps the front, so the format can still be recognised before the data
// runs out.
std::vector<uint8_t> Half(std::vector<uint8_t> v) {
  v.resize(v.size() / 2);
  return v;
}

// The rows separate unrecognised data (NotAnImage) from a known format that ends too soon
// (Broken). The size rows hit different limits: 16000x16000 is 256 million pixels, while 20000x40
// is only 800,000 and must be refused for its width.
TEST(PictureDecoder, BadBytesGiveTheirFault) {
  const baker::Image photo = test_pictures::MakePhoto(120, 90);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    PictureFault fault;
  } cases[] = {
      {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'}, PictureFault::NotAnImage},
      {"0 bytes", {}, PictureFault::Empty},
      {"PNG signature only", std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, PictureFault::Broken},
      {"truncated PNG", Half(test_pictures::Png(photo)), PictureFault::Broken},
      {"truncated JPEG", Half(test_pictures::Jpeg(photo)), PictureFault::Broken},
      {"truncated WebP", Half(test_pictures::Webp(photo)), PictureFault::Broken},
      {"1x1 PNG", test_pictures::Png(test_pictures::MakePhoto(1, 1)), PictureFault::TooSmall},
      {"1x1 JPEG", test_pictures::Jpeg(test_pictures::MakePhoto(1, 1)), PictureFault::TooSmall},
      {"1x1 WebP", test_pictures::Webp(test_pictures::MakePhoto(1, 1)), PictureFault::TooSmall},
      {"30000x30000 PNG header", test_pictures::PngClaiming(30000, 30000), PictureFault::TooManyPixels},
      {"30000x30000 JPEG header", JpegClaiming(30000, 30000), PictureFault::TooManyPixels},
      {"16000x16000 PNG header (sides fit, pixels do not)", test_pictures::PngClaiming(16000, 16000),
       PictureFault::TooManyPixels},
      {"PNG wider than any side may be", test_pictures::PngClaiming(20000, 40), PictureFault::TooManyPixels},
  };
  for (const Case& c : cases) {
    const baker::DecodeResult r = baker::DecodePicture(c.bytes);
    EXPECT_FALSE(r.picture) << c.name;
    EXPECT_EQ(r.fault, c.fault) << c.name << ": " << r.detail;
  }
}

TEST(PictureDecoder, EveryFormatDecodesCloseToItsSource) {
  const baker::Image photo = test_pictures::MakePhoto(160, 120);
  struct Case {
    const char* format;
    std::vector<uint8_t> bytes;
    double maxDifference;  // lossy formats lose a little at quality 90
  } cases[] = {
      {"png", test_pictures::Png(photo), 0.0},
      {"jpeg", test_pictures::Jpeg(photo), 4.0},
      {"webp", test_pictures::Webp(photo), 4.0},
  };
  for (const Case& c : cases) {
    const baker::DecodeResult r = baker::DecodePicture(c.bytes);
    ASSERT_TRUE(r.picture) << c.format << ": " << r.detail;
    EXPECT_EQ(r.picture->format, c.format);
    EXPECT_EQ(r.picture->image.width, 160) << c.format;
    EXPECT_EQ(r.picture->image.height, 120) << c.format;
    EXPECT_LE(test_pictures::MeanColourDifference(r.picture->image, photo), c.maxDifference) << c.format;
  }
}

// It is enough for the longer side to stay at or above the limit: 1800 / 4 = 450 is under 512 and
// still accepted. The source size must be reported unscaled.
TEST(PictureDecoder, LargeJpegAndWebpDecodeStraightToASmallerSize) {
  const baker::Image photo = test_pictures::MakePhoto(2400, 1800);
  baker::PictureLimits limits;
  limits.decodeSide = 512;
  // 2400 / 4 = 600 keeps at least 512; 2400 / 8 = 300 would not.
  for (const auto& bytes : {test_pictures::Jpeg(photo), test_pictures::Webp(photo)}) {
    const baker::DecodeResult r = baker::DecodePicture(bytes, limits);
    ASSERT_TRUE(r.picture) << r.detail;
    EXPECT_EQ(r.picture->sourceWidth, 2400) << r.picture->format;
    EXPECT_EQ(r.picture->sourceHeight, 1800) << r.picture->format;
    EXPECT_EQ(r.picture->image.width, 600) << r.picture->format;
    EXPECT_EQ(r.picture->image.height, 450) << r.picture->format;
  }
}

// Quadrants red, green / blue, white; each orientation shows a known one at the top left.
TEST(PictureDecoder, JpegIsTurnedUprightByItsExifOrientation) {
  baker::Image quads(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = quads.At(x, y);
      const bool right = x >= 32, bottom = y >= 24;
      p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
      p[1] = right ? 255 : 0;
      p[2] = bottom ? 255 : 0;
      p[3] = 255;
    }
  }
  enum Corner { TL, TR, BL, BR };
  const std::array<std::array<uint8_t, 3>, 4> colourOf = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
  const struct {
    int orientation;
    Corner topLeft;
    // Orientations 5 to 8 exchange the axes, so 64x48 comes out 48x64. Orientation 6 is a quarter
    // turn clockwise, which brings the stored bottom left corner, blue, to the top left.
    bool swapped;
  } cases[] = {{1, TL, false}, {2, TR, false}, {3, BR, false}, {4, BL, false},
               {5, TL, true},  {6, BL, true},  {7, BR, true},  {8, TR, true}};
  for (const auto& c : cases) {
    const baker::DecodeResult r = baker::DecodePicture(test_pictures::Jpeg(quads, 95, c.orientation));
    ASSERT_TRUE(r.picture) << c.orientation;
    EXPECT_EQ(r.picture->orientation, c.orientation);
    EXPECT_EQ(r.picture->image.width, c.swapped ? 48 : 64) << c.orientation;
    const uint8_t* p = r.picture->image.At(4, 4);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], colourOf[c.topLeft][k], 24) << "orientation " << c.orientation;
  }
}

TEST(ExifOrientation, DamagedBlocksReadAsUpright) {
  // Six bytes of Exif prefix come first, and TIFF offsets count from byte 6, so offset 8 puts the
  // directory at byte 14. Its single entry starts at byte 16: tag 0x0112, type 3 (SHORT) ending at
  // byte 19, count 1, and the value 6 at byte 25. The altered rows index into this layout.
  const std::vector<uint8_t> good = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                                     0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, 6,  0, 0, 0, 0, 0, 0};
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> v = good;
    v[at] = value;
    return v;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int orientation;
  } cases[] = {
      {"big-endian block", good, 6},
      {"not EXIF", with(0, 'X'), 1},
      {"unknown byte order", with(6, 'X'), 1},
      {"wrong TIFF magic", with(9, 43), 1},
      {"IFD offset past the end", with(13, 200), 1},
      {"no entries", with(15, 0), 1},
      {"more entries than the block holds, none of them the orientation",
       [&] {
         // Forty entries of 12 bytes would need 480 bytes, but the block is 32 long. Tag 0x0113
         // makes the first entry miss, so the search has to go on and stop where the data ends.
         std::vector<uint8_t> v = with(15, 40);
         v[17] = 0x13;
         return v;
       }(),
       1},
      {"orientation of type LONG", with(19, 4), 1},
      {"orientation 9", with(25, 9), 1},
      {"orientation 0", with(25, 0), 1},
      {"cut inside the entry", std::vector<uint8_t>(good.begin(), good.begin() + 22), 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(baker::ReadExifOrientation(c.bytes.data(), c.bytes.size()), c.orientation) << c.name;
}

TEST(PictureFile, ReadingChecksTheFileBeforeItsBytes) {
  const fs::path dir = fs::temp_directory_path() / ("vantora-picture-file-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder.png");
  test_pictures::Write(dir / "empty.png", {});
  test_pictures::Write(dir / "big.png", std::vector<uint8_t>(2000, 7));
  test_pictures::Write(dir / "fine.png", std::vector<uint8_t>(1000, 7));
  baker::PictureLimits limits;
  // The limit is inclusive: fine.png has exactly 1000 bytes and passes. Its content is no picture,
  // so this step must not judge the format.
  limits.maxFileBytes = 1000;
  const struct {
    const char* name;
    PictureFault fault;
  } cases[] = {{"missing.png", PictureFault::Missing},
               {"folder.png", PictureFault::NotAFile},
               {"empty.png", PictureFault::Empty},
               {"big.png", PictureFault::TooLarge},
               {"fine.png", PictureFault::None}};
  for (const auto& c : cases) {
    const baker::FileBytes f = baker::ReadPictureFile(dir / c.name, limits);
    EXPECT_EQ(f.fault, c.fault) << c.name;
    EXPECT_EQ(f.bytes.size(), c.fault == PictureFault::None ? 1000u : 0u) << c.name;
  }
  // A character device has no end to read to, so it must be refused for its kind, not its size.
  EXPECT_EQ(baker::ReadPictureFile("/dev/zero", limits).fault, PictureFault::NotAFile);
  fs::remove_all(dir);
}

}  // namespace
