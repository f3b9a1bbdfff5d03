/*
 * Covers the pixel end of the baker: filling triangles, laying out a contact sheet, and saving and
 * loading PNG files. The drawing tests read single pixels whose colour can be worked out by hand,
 * and the file test compares every byte after a round trip before it tries a broken file and an
 * unwritable path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "game/bake/TriangleRaster.h"
#include "tools/baker/core/BakedContactSheet.h"
#include "tools/png/PngCodec.h"

namespace baker {
namespace {

TEST(TriangleRasterTest, SharedEdgesAreDrawnExactlyOnce) {
  // Half-transparent paint shows a pixel drawn twice as darker than one drawn once.
  const uint8_t paint[4] = {0, 0, 0, 128};
  const glm::vec2 quads[][4] = {
      {{2, 2}, {14, 2}, {14, 14}, {2, 14}},                          // axis-aligned, pixel corners on the diagonal
      {{1.3f, 2.7f}, {13.9f, 1.1f}, {14.2f, 13.6f}, {2.1f, 14.8f}},  // off-grid
  };
  for (const auto& q : quads) {
    Image img(16, 16);
    for (auto& b : img.rgba) b = 255;
    // Both triangles use the diagonal from q[0] to q[2], the edge where a pixel could be painted
    // twice or missed.
    FillTriangle(img, q[0], q[1], q[2], paint);
    FillTriangle(img, q[0], q[3], q[2], paint);  // other winding on purpose
    int once = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Black at alpha 128 over white leaves 255 * 127 / 255 = 127. A second coat would bring it
        // to about 63, so only 255 and 127 are allowed.
        const uint8_t v = img.At(x, y)[0];
        EXPECT_TRUE(v == 255 || v == 127) << x << "," << y << " = " << int(v);
        once += v == 127;
      }
    }
    // Pixel centres inside the quad: about its area.
    EXPECT_GT(once, 130);
  }
}

TEST(ContactSheetTest, LaysOutCellsAndDrawsEachPicture) {
  BakedPicture red;
  // The two triangles share a diagonal and make a full unit square, so each cell's centre is
  // covered.
  red.tris.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {255, 0, 0, 255}});
  red.tris.push_back({{-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {255, 0, 0, 255}});
  ContactSheetOptions options;
  options.cell = 64;
  options.labelHeight = 0;
  const Image sheet = RenderContactSheet({{"a", red}, {"b", red}, {"c", red}}, options);
  // Three entries: two columns, two rows, 8-pixel gaps.
  EXPECT_EQ(sheet.width, 2 * 72 + 8);
  EXPECT_EQ(sheet.height, 2 * 72 + 8);
  // Cell centres: the first cell starts at 8, the next at 8 + 64 + 8 = 80, and the middle is 32
  // further on.
  for (const auto& [x, y] : {std::pair{8 + 32, 8 + 32}, {80 + 32, 8 + 32}, {8 + 32, 80 + 32}}) {
    EXPECT_EQ(sheet.At(x, y)[0], 255);
    EXPECT_EQ(sheet.At(x, y)[1], 0);
  }
  EXPECT_NE(sheet.At(80 + 32, 80 + 32)[1], 0) << "the empty fourth cell was drawn";
}

TEST(PngFileTest, RoundTripAndBrokenFiles) {
  Image img(3, 2);
  // The 24 bytes run from 0 to 230 without wrapping. Alpha varies too, so a change to partly
  // transparent pixels would show.
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 10);
  const auto dir = std::filesystem::temp_directory_path();
  const std::string path = (dir / ("vantora_baker_png_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(tools_png::SavePng(path, img));
  const std::optional<Image> back = tools_png::LoadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, img.rgba);

  engine::ScopedLogCapture cap;
  // Starts with the first four bytes of a PNG signature, then plain text, so the file opens but
  // cannot be decoded.
  std::ofstream(path, std::ios::trunc) << "\x89PNG not really";
  EXPECT_FALSE(tools_png::LoadPng(path));
  std::filesystem::remove(path);
  EXPECT_TRUE(cap->Contains("cannot read PNG", engine::LogLevel::Error));
  // Saving fails because the parent folder does not exist.
  EXPECT_FALSE(tools_png::SavePng((dir / "no_such_dir" / "x.png").string(), img));
  EXPECT_TRUE(cap->Contains("cannot write PNG", engine::LogLevel::Error));
}

}  // namespace
}  // namespace baker
