/*
 * Follows a picture from its source to a BakedFile: a PNG is written to the temporary folder,
 * baked, and the result checked for its pieces and for the record of where it came from. The
 * failing cases must return nothing and log the stage that stopped them.
 */
#include "tools/baker/core/PictureBaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "tests/tools/baker/BakerTestImages.h"
#include "tools/png/PngCodec.h"

namespace baker {
namespace {

TEST(PictureBakerTest, PngFileBakesIntoPiecesWithItsSource) {
  const uint8_t green[4] = {30, 180, 60, 255};
  // The process id keeps test processes running at the same time off each other's files.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantora_baker_src_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(tools_png::SavePng(path, testing::Disc(90, 40.f, green)));
  BakeOptions options;
  options.targetTriangles = 200;
  options.seed = 4;
  const std::optional<BakedFile> f = BakePngFile(path, options, "disc");
  // Removed ahead of the assertion, which would otherwise leave the file behind on failure.
  std::filesystem::remove(path);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, "disc");
  EXPECT_EQ(f->sourceKind, "png");
  EXPECT_EQ(f->sourceRef, path);
  EXPECT_EQ(f->seed, 4u);
  EXPECT_EQ(f->width, 90);
  EXPECT_NEAR(static_cast<int>(f->pieces.size()), 200, 20);
  // A disc spanning 1: the mean of its box sides.
  EXPECT_NEAR(f->displacementRange, 1.f, 0.01f);
}

TEST(PictureBakerTest, UnusableSourcesGiveNothing) {
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(BakePngFile("/nonexistent/picture.png", {}, "x"));
  EXPECT_TRUE(cap->Contains("cannot read PNG", engine::LogLevel::Error));

  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantora_baker_clear_" + std::to_string(::getpid()) + ".png"))
          .string();
  // This file reads correctly but is fully transparent, so the failure comes from baking, not
  // loading.
  ASSERT_TRUE(tools_png::SavePng(path, Image(20, 20)));
  EXPECT_FALSE(BakePngFile(path, {}, "clear"));
  std::filesystem::remove(path);
  EXPECT_TRUE(cap->Contains("gave no triangles", engine::LogLevel::Error));

  const EmojiSource font;
  // Returns rather than skips, because the PNG checks above have already run.
  if (!font.IsOpen()) return;
  EXPECT_FALSE(BakeEmoji(font, 0xE000, {}, "none"));
  EXPECT_TRUE(cap->Contains("no emoji glyph", engine::LogLevel::Error));
}

}  // namespace
}  // namespace baker
