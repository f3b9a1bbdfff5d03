/*
 * Checks LoadWindowIcon from both sides. The icon the build produced must decode to 64 by 64 RGBA
 * with the expected pixels, and files that are absent, malformed, oversized or cut short must give
 * an empty result and a warning in the captured log. The refusal test writes its inputs to a
 * temporary folder of its own, and ends with a small picture that must be accepted.
 */
#include "app/WindowIconFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Image.h"

namespace vantora_app {
namespace {

namespace fs = std::filesystem;

std::string Text(const engine::CapturingLogSink& log) {
  std::string text;
  for (const engine::LogRecord& r : log.Records()) text += r.message + "\n";
  return text;
}

const fs::path kBuiltIcon = fs::path(VANTORA_BINARY_DIR) / "app" / "Resources" / "window_icon.png";

TEST(WindowIconFile, TheBuiltIconIsTheAppIconWithClearCorners) {
  if (!fs::exists(kBuiltIcon)) GTEST_SKIP() << "no window icon built (rsvg-convert missing)";
  engine::ScopedLogCapture log;
  const auto icon = LoadWindowIcon(kBuiltIcon);
  ASSERT_TRUE(icon) << Text(*log);
  ASSERT_EQ(icon->width, 64);
  ASSERT_EQ(icon->height, 64);
  ASSERT_EQ(icon->rgba.size(), 64u * 64u * 4u);
  // Four bytes a pixel, row after row: (32, 6) channel 3 is byte (6 * 64 + 32) * 4 + 3 = 1667. The
  // size asserts above must pass first, as nothing here checks the index.
  const auto at = [&](int x, int y, int c) { return icon->rgba[(static_cast<size_t>(y) * 64 + x) * 4 + c]; };
  // The rounded square leaves the corners see-through; rows run from the top: the sky above the gem is blue.
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(at(x, y, 3), 0) << x << "," << y;
  EXPECT_EQ(at(32, 6, 3), 255);
  EXPECT_GT(at(32, 6, 2), at(32, 6, 0) + 60) << "the top middle is the sky's blue";
  EXPECT_EQ(at(32, 32, 3), 255);
}

TEST(WindowIconFile, WhatIsNoIconIsRefusedWithAWarning) {
  const fs::path dir = fs::temp_directory_path() / ("vantora-window-icon-" + std::to_string(::getpid()));
  // An assert that fails below returns before the last remove_all, so a folder left by an earlier
  // process with the same id is cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "text.png") << "not a picture";
  // One byte over the limit. The zeros are no PNG either, yet the warning must speak of the size.
  std::ofstream(dir / "huge.png", std::ios::binary) << std::string(kMaxWindowIconBytes + 1, '\0');
  ASSERT_TRUE(engine::WritePng(engine::Image(kMaxWindowIconSide + 1, 8), (dir / "wide.png").string()));
  {
    const std::vector<uint8_t> png = engine::EncodePng(engine::Image(32, 32));
    // 40 bytes hold the 8-byte signature, the 25-byte header chunk and 7 bytes of the next chunk,
    // so the file starts as a valid PNG and then breaks off.
    std::ofstream(dir / "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 40);
  }
  const struct {
    const char* file;
    const char* why;
  } cases[] = {
      {"missing.png", "No such file"},       {"text.png", "not a PNG"}, {"huge.png", "larger than"},
      {"wide.png", "is not an icon's size"}, {"cut.png", ""},
  };
  for (const auto& c : cases) {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(LoadWindowIcon(dir / c.file)) << c.file;
    EXPECT_TRUE(log->Contains("no window icon from", engine::LogLevel::Warning)) << c.file;
    EXPECT_TRUE(log->Contains(c.why, engine::LogLevel::Warning)) << c.file << ": " << Text(*log);
  }
  // A small picture of its own is an icon, whatever its channels: RGB comes back opaque RGBA.
  ASSERT_TRUE(engine::WritePng(engine::Image(16, 16), (dir / "small.png").string()));
  const auto small = LoadWindowIcon(dir / "small.png");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 16);
  EXPECT_EQ(small->rgba.size(), 16u * 16u * 4u);
  EXPECT_EQ(small->rgba[3], 255);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantora_app
