/*
 * Checks the WAV encoder byte by byte against the layout of a mono 16-bit PCM file. Le16, Le32 and
 * Tag decode fields at fixed offsets, so tests first assert the total size and then read. The
 * header is tried over several rates and lengths, sample conversion over edge values, and WriteWav
 * through a real file and a path that cannot be written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tools/synth/core/Wav.h"

namespace synth {
namespace {

// The caller must make sure that at + 3 is inside the buffer. The top byte is widened before the
// shift because a value of 128 or more moved up 24 bits does not fit a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

struct HeaderCase {
  int rate;
  size_t samples;
};

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderTest, DescribesMono16BitPcmOfTheRightLength) {
  const HeaderCase c = GetParam();
  const std::vector<uint8_t> b = EncodeWav(Clip{c.rate, std::vector<float>(c.samples, 0.25f)});
  // Two bytes per sample follow the header. Stopping here on a wrong size keeps the reads below in
  // bounds.
  ASSERT_EQ(b.size(), kWavHeaderBytes + 2 * c.samples);
  EXPECT_EQ(Tag(b, 0), "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes. Three samples make a file of 44
  // + 6 = 50 bytes, so the field holds 42.
  EXPECT_EQ(Le32(b, 4), b.size() - 8);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(Le32(b, 16), 16u);
  EXPECT_EQ(Le16(b, 20), 1u);  // PCM
  EXPECT_EQ(Le16(b, 22), 1u);  // mono
  EXPECT_EQ(Le32(b, 24), static_cast<uint32_t>(c.rate));
  // Bytes per second: one channel of two bytes per sample, so 44100 gives 88200.
  EXPECT_EQ(Le32(b, 28), static_cast<uint32_t>(c.rate) * 2);
  EXPECT_EQ(Le16(b, 32), 2u);
  EXPECT_EQ(Le16(b, 34), 16u);
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(Le32(b, 40), 2 * c.samples);
}

// The last case has no samples and must still give a complete header with a data size of 0.
INSTANTIATE_TEST_SUITE_P(Rates, WavHeaderTest,
                         ::testing::Values(HeaderCase{44100, 3}, HeaderCase{22050, 1000}, HeaderCase{48000, 0}));

TEST(WavTest, SamplesAreLittleEndianSignedInOrder) {
  const std::vector<uint8_t> b = EncodeWav(Clip{44100, {1.0f, -1.0f, 0.0f, 0.5f}});
  ASSERT_EQ(b.size(), kWavHeaderBytes + 8);
  // Samples start at byte 44. Full scale is 32767 both ways, so -1.0 gives -32767 and not -32768.
  // Half scale is 16383.5, which rounds up to 16384.
  EXPECT_EQ(static_cast<int16_t>(Le16(b, 44)), 32767);
  EXPECT_EQ(static_cast<int16_t>(Le16(b, 46)), -32767);
  EXPECT_EQ(static_cast<int16_t>(Le16(b, 48)), 0);
  EXPECT_EQ(static_cast<int16_t>(Le16(b, 50)), 16384);
}

TEST(WavTest, ToPcm16RoundsAndHoldsOverflowAtFullScale) {
  struct Case {
    float in;
    int16_t out;
  };
  // Values are scaled by 32767, rounded to nearest and held at full scale: 0.25 gives 8191.75, so
  // 8192, and 0.4 of a step gives 0. NaN needs its own rule, since no limit catches it and
  // converting it to an integer is undefined.
  const Case cases[] = {
      {0.0f, 0},
      {1.0f, 32767},
      {-1.0f, -32767},
      {1.5f, 32767},
      {-7.0f, -32767},
      {0.25f, 8192},
      {-0.25f, -8192},
      {1.0f / 32767.0f * 0.4f, 0},
      {std::numeric_limits<float>::infinity(), 32767},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ToPcm16(c.in), c.out) << "input " << c.in;
}

TEST(WavTest, WriteWavStoresTheEncodedBytes) {
  const auto path = std::filesystem::temp_directory_path() / ("vantora_synth_" + std::to_string(::getpid()) + ".wav");
  const Clip clip{22050, {0.1f, -0.2f, 0.3f}};
  ASSERT_TRUE(WriteWav(path, clip));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Removed before the comparison, so a mismatch leaves no file behind.
  std::filesystem::remove(path);
  EXPECT_EQ(stored, EncodeWav(clip));
}

TEST(WavTest, UnwritablePathFailsWithAnError) {
  // The capture has to be in place before the call, or the error message would be missed. The
  // folder does not exist, so the file cannot be opened.
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(WriteWav("/nonexistent_dir_for_synth/x.wav", Clip{44100, {0.0f}}));
  EXPECT_TRUE(cap->Contains("cannot write /nonexistent_dir_for_synth/x.wav", engine::LogLevel::Error));
}

}  // namespace
}  // namespace synth
